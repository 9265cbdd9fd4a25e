/*
 * Turns a JSON description of a diagram into the bytes of a diagram file, and can hand those bytes
 * straight to an editor as if a file had been opened. BuildDiagramFile parses the text and lets
 * one Builder walk the parsed document. The Builder reads the defaults first, because page,
 * objects, connections and shapes start from them, then numbers the objects, links the connections
 * to them and writes the records. Reading methods return false on failure, and the error that is
 * kept gives line, column and a path such as objects[2].name. An absent member leaves its field at
 * the start value, so the order of the steps decides which value survives.
 */
#include "app/diagrambuild.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <limits>
#include <memory>
#include <utility>

#include "app/dumpjson.h"
#include "app/jsonreader.h"
#include "canvas/selection.h"
#include "diagram/blocks.h"
#include "diagram/definitions.h"
#include "diagram/store.h"
#include "editor/editor.h"
#include "platform/ansi.h"
#include "platform/ascii.h"
#include "platform/progdir.h"
#include "platform/safefile.h"

namespace orv {

// Gives for example "3:14: objects[2].name: a text expected, not a number". The path is empty only
// when parsing itself failed, since Fail puts "(the document)" in place of an empty one.
std::string BuildError::Text() const {
  std::string s = std::to_string(line) + ":" + std::to_string(column) + ": ";
  s += path.empty() ? std::string("malformed JSON") : path;
  return s + ": " + message;
}

namespace {

// A place in the document for messages, from the root down.
struct Path {
  // Points at a Path of the caller and owns nothing, so the parent must outlive this one. Named
  // locals and temporaries passed down a call do; a Path stored for later would not.
  const Path* parent = nullptr;
  std::string_view key;  // a member's name,
  long index = -1;       // or an element's index

  Path Member(std::string_view k) const { return Path{this, k, -1}; }
  Path Element(long i) const { return Path{this, {}, i}; }
  // Builds the text from the root by recursion: Member("objects"), Element(2), Member("name")
  // gives "objects[2].name". The root has neither key nor index and adds nothing.
  std::string Text() const {
    std::string s = parent ? parent->Text() : std::string();
    // The index is tested first because an element's key is empty; it follows its array with no
    // dot between them.
    if (index >= 0) return s + "[" + std::to_string(index) + "]";
    if (key.empty()) return s;
    return s.empty() ? std::string(key) : s + "." + std::string(key);
  }
};

// Worded to follow "expected, not " in WrongType, and so names kinds of values, not the enum's
// spelling.
const char* TypeName(JsonType t) {
  switch (t) {
    case JsonType::Null: return "null";
    case JsonType::Bool: return "true or false";
    case JsonType::Number: return "a number";
    case JsonType::String: return "a text";
    case JsonType::Array: return "an array";
    case JsonType::Object: return "an object";
  }
  return "a value";
}

// Edits needed to turn one name into the other, for "did you mean".
std::size_t Distance(std::string_view a, std::string_view b) {
  // One row of the edit distance table is enough: after round i, row[j] is the distance between
  // the first i characters of a and the first j of b. The start row is the cost of inserting j
  // characters.
  std::vector<std::size_t> row(b.size() + 1);
  for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    // Keeps the value up and to the left, which the inner loop has overwritten by the time it is
    // needed.
    std::size_t diagonal = row[0];
    row[0] = i;
    for (std::size_t j = 1; j <= b.size(); ++j) {
      const std::size_t up = row[j];
      // Letter case costs nothing here, so "Kind" is at distance 0 from "kind" and will be
      // suggested for it.
      const bool same = AsciiLower(a[i - 1]) == AsciiLower(b[j - 1]);
      // The cheapest of dropping a character of a, adding one of b, or replacing one, which is
      // free when both are the same.
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (same ? 0 : 1)});
      diagonal = up;
    }
  }
  return row[b.size()];
}

// Windows-1252 bytes 0x80 to 0x9F by the character they stand for.
struct HighBytes {
  std::array<char32_t, 32> code{};
  HighBytes() {
    for (int i = 0; i < 32; ++i) {
      const QString s = AnsiToQString(std::string(1, static_cast<char>(0x80 + i)));
      // An entry of 0 means the byte gave no character. It can't match in Ansi, which refuses
      // U+0000 before it searches the table.
      code[static_cast<std::size_t>(i)] = s.isEmpty() ? 0 : s.at(0).unicode();
    }
  }
};

// The next character of valid UTF-8 (the reader has checked it).
char32_t NextCodePoint(std::string_view s, std::size_t* at) {
  // Bytes are read relative to *at with no bounds check, so a sequence cut short would be read
  // past its end; the validity of the text is a precondition.
  const auto b = [&](std::size_t k) { return static_cast<unsigned char>(s[*at + k]); };
  const unsigned char c = b(0);
  char32_t cp;
  std::size_t n;
  if (c < 0x80) {
    cp = c;
    n = 1;
  } else if (c < 0xE0) {
    cp = ((c & 0x1Fu) << 6) | (b(1) & 0x3Fu);
    n = 2;
  } else if (c < 0xF0) {
    // The lead byte gives its low four bits and the two following bytes six each: E2 82 AC becomes
    // 0x2000 + 0x80 + 0x2C = U+20AC.
    cp = ((c & 0x0Fu) << 12) | ((b(1) & 0x3Fu) << 6) | (b(2) & 0x3Fu);
    n = 3;
  } else {
    cp = ((c & 0x07u) << 18) | ((b(1) & 0x3Fu) << 12) | ((b(2) & 0x3Fu) << 6) | (b(3) & 0x3Fu);
    n = 4;
  }
  *at += n;
  return cp;
}

std::string CodePointName(char32_t cp) {
  // Room for "U+", the eight digits a 32-bit value can need, and the NUL. Small values are padded
  // to four digits, as in U+0041.
  char buf[16];
  std::snprintf(buf, sizeof buf, "U+%04X", static_cast<unsigned>(cp));
  return buf;
}

// One limit for objects, connections and shapes together, not one for each chain.
constexpr long kMaxRecords = Store::kCapacity;

// What a chain object was read as, before numbers and links are settled.
struct ObjectRead {
  ObjectRecord record;
  // True if the JSON gave a number. The record can't tell, since it may hold a number copied from
  // the default object.
  bool numbered = false;
};

struct ConnectionRead {
  ConnectionRecord record;
  // The connection's JSON, kept so that LinkConnections can still report line and column after
  // reading is over. It points into the document, which must stay alive.
  const JsonValue* value = nullptr;
  long from = 0, to = 0;           // chain positions, 0 = no object
  // Whether the JSON gave the end's number itself: then it must agree with the object named, else
  // it is filled in from that object.
  bool fromNumbered = false, toNumbered = false;
};

// Holds the state of one build: the reading methods fill defaults_, page_, objects_ and
// connections_, and Write turns them into bytes. Run is meant for one call, as it neither clears
// the lists nor resets failed_. The document and the options are held by reference and must
// outlive the Builder.
class Builder {
 public:
  Builder(const JsonDocument& doc, const BuildOptions& options, BuiltDiagram* out, BuildError* error)
      : doc_(doc), options_(options), out_(out), error_(error) {}

  // Reads, numbers, links and then writes, stopping at the first failure. Objects must all be read
  // before the connections, because Place checks an end against the number of objects.
  bool Run() {
    const JsonValue& root = doc_.Root();
    const Path top;
    if (root.type != JsonType::Object) return Fail(root, top, "", "the JSON must be an object, as orvan dump writes it");
    if (!Known(root, top, {"connections", "defaults", "objects", "page", "shapes"})) return false;
    const JsonValue* objects = Array(root, top, "objects");
    const JsonValue* connections = Array(root, top, "connections");
    const JsonValue* shapes = Array(root, top, "shapes");
    // Array gives null both for a missing member, which is fine, and for one of the wrong type,
    // which is not; failed_ tells the two apart.
    if (failed_) return false;
    // Counted before any record is read, so an oversized document is refused early.
    const long records = Count(objects) + Count(connections) + Count(shapes);
    if (records > kMaxRecords)
      return Fail(root, top, "",
                  std::to_string(records) + " objects, connections and shapes are more than a diagram holds (" +
                      std::to_string(kMaxRecords) + ")");

    // Must come before everything below: the page takes its style from defaults_, and objects,
    // connections and shapes take their start values from there.
    if (!ReadDefaults(doc_.Member(root, "defaults"), top.Member("defaults"))) return false;
    if (!ReadPage(doc_.Member(root, "page"), top.Member("page"))) return false;

    const Path objectsPath = top.Member("objects");
    for (long i = 0; i < Count(objects); ++i)
      if (!ReadChainObject(doc_.Child(*objects, static_cast<std::size_t>(i)), objectsPath.Element(i))) return false;
    // Waits for the whole list, since an object further down may claim a number that would
    // otherwise go to an earlier one.
    NumberObjects();

    const Path connectionsPath = top.Member("connections");
    for (long i = 0; i < Count(connections); ++i)
      if (!ReadChainConnection(doc_.Child(*connections, static_cast<std::size_t>(i)), connectionsPath.Element(i)))
        return false;

    std::vector<ShapeRecord> shapeRecords;
    const Path shapesPath = top.Member("shapes");
    for (long i = 0; i < Count(shapes); ++i) {
      // Starts as a copy of the default shape, which ReadShape then overwrites with the members
      // given.
      ShapeRecord s = defaults_.shape;
      if (!ReadShape(doc_.Child(*shapes, static_cast<std::size_t>(i)), shapesPath.Element(i), false, &s)) return false;
      shapeRecords.push_back(s);
    }

    std::vector<long> readBefore;  // per connection: objects read before it
    if (!LinkConnections(connectionsPath, &readBefore)) return false;
    // Reached only when nothing failed, so the bytes are produced from complete records.
    Write(shapeRecords, readBefore);
    return true;
  }

 private:
  // --- Errors and member lists -----------------------------------------

  bool Fail(const JsonValue& at, const Path& path, std::string_view member, std::string message) {
    // Keeps the first error and ignores later ones. Run looks up three arrays before it tests
    // failed_, so two of them can fail in a row, and the first is the one shown.
    if (!failed_ && error_) {
      error_->line = at.line;
      error_->column = at.column;
      error_->path = member.empty() ? path.Text() : path.Member(member).Text();
      if (error_->path.empty()) error_->path = "(the document)";
      error_->message = std::move(message);
    }
    failed_ = true;
    // Returns false in every case, so that callers can report and leave in one statement.
    return false;
  }

  bool WrongType(const JsonValue& v, const Path& path, const char* wanted) {
    return Fail(v, path, "", std::string(wanted) + " expected, not " + TypeName(v.type));
  }

  // Every member of `v` (an object) is one of `known`.
  bool Known(const JsonValue& v, const Path& path, std::initializer_list<std::string_view> known) {
    // Also makes sure that v is an object, which is why it comes before the member lookups in the
    // methods that read one.
    if (v.type != JsonType::Object) return WrongType(v, path, "an object");
    for (std::uint32_t i = 0; i < v.count; ++i) {
      const JsonValue& m = doc_.Child(v, i);
      if (std::find(known.begin(), known.end(), m.key) != known.end()) continue;
      std::string message = "unknown member \"" + std::string(m.key) + "\"";
      std::string_view best;
      // One more than the largest distance that still earns a suggestion. "heigth" is two edits
      // from "height" and gets the hint; a name three edits away does not. On a tie the earlier
      // name in the list wins.
      std::size_t bestDistance = 3;
      for (std::string_view k : known) {
        const std::size_t d = Distance(m.key, k);
        if (d < bestDistance) {
          bestDistance = d;
          best = k;
        }
      }
      if (!best.empty()) message += " (did you mean \"" + std::string(best) + "\"?)";
      // The error points at the unknown member itself, while the path names the object that holds
      // it.
      return Fail(m, path, "", message);
    }
    return true;
  }

  // Null stands for absent or of the wrong type; the latter is recorded through WrongType, so the
  // caller has to look at failed_.
  const JsonValue* Array(const JsonValue& parent, const Path& path, std::string_view key) {
    const JsonValue* v = doc_.Member(parent, key);
    if (v && v->type != JsonType::Array) {
      WrongType(*v, path.Member(key), "an array");
      return nullptr;
    }
    return v;
  }
  // An absent array counts as empty, which lets the loops in Run go without null checks.
  static long Count(const JsonValue* array) { return array ? static_cast<long>(array->count) : 0; }

  // --- Fields --------------------------------------------------------------

  bool Integer(const JsonValue& v, const Path& path, long long lo, long long hi, long long* out) {
    // Range checks are made on the wide value before a caller narrows it, so a number that doesn't
    // fit is reported and not cut down. Both bounds are allowed values.
    if (v.type != JsonType::Number) return WrongType(v, path, "an integer");
    const std::string range = " (" + std::to_string(lo) + " to " + std::to_string(hi) + ")";
    if (!v.integral) {
      // For a number the reader did not take as an integer, the text shows the reason: a point or
      // an exponent means a fraction, as in 2.5, while digits alone mean it was too large, as with
      // thirty digits.
      const bool fraction = v.text.find_first_of(".eE") != std::string_view::npos;
      return Fail(v, path, "", std::string(v.text) + (fraction ? " is not an integer" : " is out of range" + range));
    }
    if (v.integer < lo || v.integer > hi) return Fail(v, path, "", std::to_string(v.integer) + " is out of range" + range);
    *out = v.integer;
    return true;
  }

  // The field's own type sets the range: an i16 takes -32768 to 32767 and a u8 takes 0 to 255. An
  // absent key succeeds and leaves the field alone, which is how default values survive. Widening
  // a field's type therefore widens what the JSON may say.
  template <typename T>
  bool Int(const JsonValue& parent, const Path& path, std::string_view key, T* field) {
    const JsonValue* v = doc_.Member(parent, key);
    if (!v) return true;
    long long value;
    if (!Integer(*v, path.Member(key), std::numeric_limits<T>::min(), std::numeric_limits<T>::max(), &value))
      return false;
    *field = static_cast<T>(value);
    return true;
  }

  // A text as Windows-1252 bytes, refusing what the code page lacks and the
  // NUL that would end it early.
  bool Ansi(const JsonValue& v, const Path& path, std::string* out) {
    if (v.type != JsonType::String) return WrongType(v, path, "a text");
    // Static, so the table is built once, on the first text that is read.
    static const HighBytes high;
    out->clear();
    std::size_t at = 0;
    while (at < v.text.size()) {
      const char32_t cp = NextCodePoint(v.text, &at);
      // Checked before the shortcut for ASCII below, which would otherwise let the NUL through.
      if (cp == 0) return Fail(v, path, "", "a text cannot hold the character U+0000");
      // In these two ranges the code page byte equals the code point, so U+00E9 is simply stored
      // as E9.
      if (cp < 0x80 || (cp >= 0xA0 && cp < 0x100)) {
        out->push_back(static_cast<char>(cp));
        continue;
      }
      // The other characters are searched among bytes 0x80 to 0x9F: the euro sign U+20AC is found
      // at entry 0 and stored as 0x80.
      int byte = -1;
      for (int i = 0; i < 32; ++i)
        if (high.code[static_cast<std::size_t>(i)] == cp) byte = 0x80 + i;
      // One character makes one byte, so the length of the output so far plus one is the position
      // of the refused character.
      if (byte < 0)
        return Fail(v, path, "",
                    "the character " + CodePointName(cp) + " (character " + std::to_string(out->size() + 1) +
                        ") cannot be stored in a diagram, whose texts are Windows-1252");
      out->push_back(static_cast<char>(byte));
    }
    return true;
  }

  // A text member: the field becomes its bytes, a NUL when there is room,
  // and zeros (a tail member sets what follows the NUL).
  template <std::size_t N>
  bool Text(const JsonValue& parent, const Path& path, std::string_view key, char (&field)[N]) {
    const JsonValue* v = doc_.Member(parent, key);
    if (!v) return true;
    std::string bytes;
    if (!Ansi(*v, path.Member(key), &bytes)) return false;
    // A text of exactly N bytes is accepted and then fills the field with no NUL after it. Code
    // reading such a field has to stop at N, as Tail does.
    if (bytes.size() > N)
      return Fail(*v, path, key,
                  std::to_string(bytes.size()) + " characters are more than fit (" + std::to_string(N - 1) + ")");
    // Clears the whole field first, because it may hold a longer default text whose rest would
    // otherwise stay behind the new one.
    std::memset(field, 0, N);
    std::memcpy(field, bytes.data(), bytes.size());
    return true;
  }

  // Hexadecimal bytes of at most `room`.
  bool HexBytes(const JsonValue& v, const Path& path, std::size_t room, std::string* out) {
    if (v.type != JsonType::String) return WrongType(v, path, "a text of hexadecimal digits");
    const std::string_view t = v.text;
    // Gives -1 for anything that isn't a digit; upper and lower case count the same.
    auto digit = [](char c) -> int {
      if (c >= '0' && c <= '9') return c - '0';
      if (c >= 'a' && c <= 'f') return c - 'a' + 10;
      if (c >= 'A' && c <= 'F') return c - 'A' + 10;
      return -1;
    };
    // An odd count is refused at once, which also keeps t[i + 1] below within the text.
    if (t.size() % 2 != 0) return Fail(v, path, "", "hexadecimal digits come in pairs, one pair a byte");
    out->clear();
    for (std::size_t i = 0; i < t.size(); i += 2) {
      const int hi = digit(t[i]), lo = digit(t[i + 1]);
      if (hi < 0 || lo < 0) return Fail(v, path, "", "only hexadecimal digits (0-9, a-f) are allowed");
      // The first digit is the high half: "4F" gives 4 * 16 + 15 = 79.
      out->push_back(static_cast<char>(hi * 16 + lo));
    }
    // Tested after decoding, so a wrong digit is reported before an excess of bytes.
    if (out->size() > room)
      return Fail(v, path, "",
                  std::to_string(out->size()) + (out->size() == 1 ? " byte" : " bytes") +
                      " where there is room for " + std::to_string(room));
    return true;
  }

  // KEYTail: the bytes after the NUL that ends the field's text.
  template <std::size_t N>
  bool Tail(const JsonValue& parent, const Path& path, std::string_view key, char (&field)[N]) {
    // The key is derived from the text's: "caption" has its tail in "captionTail".
    const std::string name = std::string(key) + "Tail";
    const JsonValue* v = doc_.Member(parent, name);
    if (!v) return true;
    // Looks for the NUL in the field as it stands now, so the text must already be in place. The
    // scan stops at N, as a full field has none.
    std::size_t len = 0;
    while (len < N && field[len] != '\0') ++len;
    if (len == N) return Fail(*v, path, name, "the text fills its field: no bytes follow it");
    std::string bytes;
    // The NUL takes one byte of the room: after a text of 5 characters in a field of 32 bytes, 32
    // - 5 - 1 = 26 are left for the tail.
    if (!HexBytes(*v, path.Member(name), N - len - 1, &bytes)) return false;
    // Bytes the tail doesn't cover become zeros, so nothing of an earlier tail remains.
    std::memset(field + len + 1, 0, N - len - 1);
    std::memcpy(field + len + 1, bytes.data(), bytes.size());
    return true;
  }

  // The order matters: Text clears the field and places the NUL that Tail then searches for. With
  // a tail but no text in the JSON, the tail goes behind the default text.
  template <std::size_t N>
  bool TextAndTail(const JsonValue& parent, const Path& path, std::string_view key, char (&field)[N]) {
    return Text(parent, path, key, field) && Tail(parent, path, key, field);
  }

  // Fewer than N bytes are allowed and are followed by zeros; an absent key keeps the bytes the
  // field has.
  template <std::size_t N>
  bool Reserved(const JsonValue& parent, const Path& path, std::string_view key, u8 (&field)[N]) {
    const JsonValue* v = doc_.Member(parent, key);
    if (!v) return true;
    std::string bytes;
    if (!HexBytes(*v, path.Member(key), N, &bytes)) return false;
    std::memset(field, 0, N);
    std::memcpy(field, bytes.data(), bytes.size());
    return true;
  }

  // Takes the edges in the order left, top, right, bottom: [0, 0, 1440, 720] is an inch wide and
  // half an inch high. The edges aren't compared with each other, so a rectangle may come out
  // empty or reversed.
  bool Rect(const JsonValue& parent, const Path& path, std::string_view key, Rect16* rect) {
    const JsonValue* v = doc_.Member(parent, key);
    if (!v) return true;
    const Path here = path.Member(key);
    if (v->type != JsonType::Array || v->count != 4)
      return Fail(*v, here, "",
                  "an array of four integers (left, top, right, bottom, in twips) expected, not " +
                      (v->type == JsonType::Array ? std::to_string(v->count) + " values" : std::string(TypeName(v->type))));
    // Pairs the positions in the array with the fields, so the order here is the order of the
    // JSON.
    i16* parts[4] = {&rect->left, &rect->top, &rect->right, &rect->bottom};
    for (std::uint32_t i = 0; i < 4; ++i) {
      long long value;
      if (!Integer(doc_.Child(*v, i), here.Element(i), -32768, 32767, &value)) return false;
      *parts[i] = static_cast<i16>(value);
    }
    return true;
  }

  // A missing member has no place of its own, so the error points at the object that lacks it.
  bool Required(const JsonValue& parent, const Path& path, std::string_view key, const char* what) {
    if (doc_.Member(parent, key)) return true;
    return Fail(parent, path, "", std::string(key) + " is missing (" + what + ")");
  }

  // A name looked up in a directory: a bare file name or empty.
  template <std::size_t N>
  bool BareName(const JsonValue& parent, const Path& path, std::string_view key, const char (&field)[N],
                const char* where) {
    const JsonValue* v = doc_.Member(parent, key);
    // Tests the field, not the JSON value, so it must run after the text has been stored there.
    const std::string name = FieldText(field);
    // An empty name means no file and passes. So does an absent key; a name the JSON gave the
    // default object was tested when that object was read.
    if (!v || name.empty() || IsPlainFileName(name)) return true;
    return Fail(*v, path, key, "\"" + name + "\" is not a bare file name: " + where);
  }

  // Collects the names with their places, such as objects[0].pictureFile, for whoever called the
  // build. A name used twice is listed twice.
  void NotePicture(const Path& path, std::string_view key, const std::string& name) {
    if (out_) out_->pictures.push_back(PictureName{path.Member(key).Text(), name});
  }

  // --- Records -------------------------------------------------------------

  bool ReadStyle(const JsonValue* v, const Path& path, const TextStyle& base, TextStyle* s) {
    *s = base;
    // The base has just replaced whatever the style held, so without a style member the result is
    // the base alone.
    if (!v) return true;
    if (!Known(*v, path,
               {"autoBreak", "charSet", "clipPrecision", "delimiter", "delimiterTail", "escapement", "faceName",
                "faceNameTail", "hAlign", "height", "italic", "lineCount", "orientation", "outPrecision",
                "pitchAndFamily", "pointSize", "quality", "show", "strikeOut", "underline", "vAlign", "weight",
                "width"}))
      return false;
    LogFont& f = s->font;
    // The chain stops at the first failure. Members such as italic and underline are numbers here,
    // as in the font record, so true or false is refused for them. The tails are read along with
    // their texts.
    return Int(*v, path, "autoBreak", &s->autoBreak) && Int(*v, path, "charSet", &f.lfCharSet) &&
           Int(*v, path, "clipPrecision", &f.lfClipPrecision) && TextAndTail(*v, path, "delimiter", s->delimiter) &&
           Int(*v, path, "escapement", &f.lfEscapement) && TextAndTail(*v, path, "faceName", f.lfFaceName) &&
           Int(*v, path, "hAlign", &s->hAlign) && Int(*v, path, "height", &f.lfHeight) &&
           Int(*v, path, "italic", &f.lfItalic) && Int(*v, path, "lineCount", &s->lineCount) &&
           Int(*v, path, "orientation", &f.lfOrientation) && Int(*v, path, "outPrecision", &f.lfOutPrecision) &&
           Int(*v, path, "pitchAndFamily", &f.lfPitchAndFamily) && Int(*v, path, "pointSize", &s->pointSize) &&
           Int(*v, path, "quality", &f.lfQuality) && Int(*v, path, "show", &s->show) &&
           Int(*v, path, "strikeOut", &f.lfStrikeOut) && Int(*v, path, "underline", &f.lfUnderline) &&
           Int(*v, path, "vAlign", &s->vAlign) && Int(*v, path, "weight", &f.lfWeight) &&
           Int(*v, path, "width", &f.lfWidth);
  }

  // With v null the connector stays as its connection's start values made it, but its picture is
  // still noted below.
  bool ReadConnector(const JsonValue* v, const Path& path, ConnectorEntry* c) {
    if (v) {
      if (!Known(*v, path, {"bitmapFile", "bitmapFileTail", "category", "categoryTail", "height", "name", "nameTail",
                            "width"}) ||
          !TextAndTail(*v, path, "bitmapFile", c->bitmapFile) || !TextAndTail(*v, path, "category", c->category) ||
          !Int(*v, path, "height", &c->height) || !TextAndTail(*v, path, "name", c->name) ||
          !Int(*v, path, "width", &c->width) ||
          !BareName(*v, path, "bitmapFile", c->bitmapFile, "connector pictures are looked up in the program directory"))
        return false;
    }
    // Taken from the finished entry, so a picture inherited from the default connection is listed
    // for this connection too. A connector named "None" contributes no picture.
    const std::string bitmap = FieldText(c->bitmapFile);
    if (FieldText(c->name) != "None" && !bitmap.empty()) NotePicture(path, "bitmapFile", bitmap);
    return true;
  }

  // The fields an object shares with the default object.
  bool ReadObjectFields(const JsonValue& v, const Path& path, ObjectRecord* o) {
    // Leaves out the style, since chain objects and the default object start theirs from different
    // bases. The two BareName checks come last, after the names they test are stored.
    return Rect(v, path, "extentRect", &o->extentRect) && Int(v, path, "kind", &o->kind) &&
           TextAndTail(v, path, "linkFile", o->linkFile) && TextAndTail(v, path, "name", o->name) &&
           Int(v, path, "number", &o->number) && TextAndTail(v, path, "pictureFile", o->pictureFile) &&
           Rect(v, path, "pictureRect", &o->pictureRect) && TextAndTail(v, path, "spare", o->spare) &&
           TextAndTail(v, path, "text", o->text) &&
           BareName(v, path, "pictureFile", o->pictureFile, "pictures are looked up in the program directory") &&
           BareName(v, path, "linkFile", o->linkFile, "a link names a diagram in the directory of this one");
  }

  void NoteObjectPicture(const Path& path, const ObjectRecord& o) {
    const std::string picture = FieldText(o.pictureFile);
    // Objects of the toolbox (kinds 102 to 112) show its pictures.
    if (!picture.empty() && !IsTextPicture(o.pictureFile) && !(o.kind >= 102 && o.kind <= 112))
      NotePicture(path, "pictureFile", picture);
  }

  // Lays the JSON's members over a start record and adds the result to objects_, where index i is
  // place i + 1. Number and chain link are still open at this point.
  bool ReadChainObject(const JsonValue& v, const Path& path) {
    if (!Known(v, path,
               {"extentRect", "kind", "linkFile", "linkFileTail", "name", "nameTail", "number", "pictureFile",
                "pictureFileTail", "pictureRect", "spare", "spareTail", "style", "text", "textTail"}))
      return false;
    // The start values of a placed object: a copy of the default object
    // while that option is on, else a new record in the default style.
    const bool fromDefault = defaults_.bUseDefaultObject != 0;
    ObjectRecord o;
    if (fromDefault) {
      o = defaults_.object;
    } else {
      // Starts from zeros, so members left out stay 0 or empty, apart from kind, which stays -1,
      // and the style.
      o = ZeroRecord<ObjectRecord>();
      o.kind = -1;
      o.style = defaults_.style;
      // Demanded only here, because a copy of the default object may bring its picture along.
      if (!Required(v, path, "pictureFile", "the name of its picture file, or text.bmp for a text object"))
        return false;
    }
    // Demanded even for a copy of the default object: where an object lies is never inherited.
    if (!Required(v, path, "pictureRect", "the rectangle of its picture: left, top, right, bottom in twips"))
      return false;
    if (!ReadObjectFields(v, path, &o)) return false;
    // A new text object gets "Text" for its name and its text unless the JSON gives them. Presence
    // is tested, not content, so an empty text that was asked for stays empty.
    if (!fromDefault && IsTextPicture(o.pictureFile)) {
      if (!doc_.Member(v, "name")) SetFieldText(o.name, "Text");
      if (!doc_.Member(v, "text")) SetFieldText(o.text, "Text");
    }
    // Needs the pictureRect just read. It also replaces an extentRect copied from the default
    // object, which would belong to another position.
    if (!doc_.Member(v, "extentRect")) o.extentRect = o.pictureRect;
    // ReadStyle begins by overwriting o.style with the base from ObjectStyleBase, so that base
    // decides the members left out, not the style set further up.
    if (!ReadStyle(doc_.Member(v, "style"), path.Member("style"), ObjectStyleBase(defaults_), &o.style)) return false;
    // Clears a link copied from the default object; Write sets the real one.
    o.next = 0;
    NoteObjectPicture(path, o);
    // Records whether the number came from this object's own JSON. One copied from the default
    // object doesn't count, or the copies would share it.
    objects_.push_back(ObjectRead{o, doc_.Member(v, "number") != nullptr});
    return true;
  }

  // The fields a connection shares with the default connection.
  bool ReadConnectionFields(const JsonValue& v, const Path& path, ConnectionRecord* c) {
    // Leaves out from, to and style, which the chain and the default connection treat differently.
    return Int(v, path, "byte302", &c->byte302) && TextAndTail(v, path, "caption", c->caption) &&
           Int(v, path, "color", &c->color) && Int(v, path, "direct", &c->direct) &&
           Rect(v, path, "drawnBox", &c->drawnBox) && Int(v, path, "extend", &c->extend) &&
           ReadConnector(doc_.Member(v, "fromConnector"), path.Member("fromConnector"), &c->fromConnector) &&
           Int(v, path, "fromEdge", &c->fromEdge) && Int(v, path, "fromNumber", &c->fromNumber) &&
           Int(v, path, "fromPoint", &c->fromPoint) && Int(v, path, "lineStyle", &c->lineStyle) &&
           Reserved(v, path, "reserved", c->reserved) && Int(v, path, "rounding", &c->rounding) &&
           Int(v, path, "routing", &c->routing) && Int(v, path, "thickness", &c->thickness) &&
           ReadConnector(doc_.Member(v, "toConnector"), path.Member("toConnector"), &c->toConnector) &&
           Int(v, path, "toEdge", &c->toEdge) && Int(v, path, "toNumber", &c->toNumber) &&
           Int(v, path, "toPoint", &c->toPoint) && Rect(v, path, "workBox", &c->workBox);
  }

  // Reads one connection and keeps its ends as places in the chain; LinkConnections turns them
  // into numbers and handles once the whole list is known.
  bool ReadChainConnection(const JsonValue& v, const Path& path) {
    if (!Known(v, path,
               {"byte302", "caption", "captionTail", "color", "direct", "drawnBox", "extend", "from", "fromConnector",
                "fromEdge", "fromNumber", "fromPoint", "lineStyle", "reserved", "rounding", "route", "routing",
                "style", "thickness", "to", "toConnector", "toEdge", "toNumber", "toPoint", "workBox"}))
      return false;
    // The start values of a connection the editor makes: the settings of
    // the default connection, the default text style, nothing else.
    ConnectionRecord c = ConnectionFromDefaults(defaults_);
    // These two checks must stay ahead of the Place calls, which use the values of from and to
    // without testing for null.
    if (!Required(v, path, "from", "the place of the object it starts at, counting objects from 1") ||
        !Required(v, path, "to", "the place of the object it ends at, counting objects from 1") ||
        !ReadConnectionFields(v, path, &c) ||
        !ReadStyle(doc_.Member(v, "style"), path.Member("style"), defaults_.style, &c.style))
      return false;
    // The route is drawn anew from the objects: a dump's is not read.
    ConnectionRead r{c, &v};
    if (!Place(*doc_.Member(v, "from"), path.Member("from"), &r.from) ||
        !Place(*doc_.Member(v, "to"), path.Member("to"), &r.to))
      return false;
    r.fromNumbered = doc_.Member(v, "fromNumber") != nullptr;
    r.toNumbered = doc_.Member(v, "toNumber") != nullptr;
    connections_.push_back(r);
    return true;
  }

  // A connection's end: the place of an object in the chain, from 1 (0 for
  // an end that names none).
  bool Place(const JsonValue& v, const Path& path, long* place) {
    // The number of objects read so far, which is the full count because Run reads the connections
    // after them.
    const long count = static_cast<long>(objects_.size());
    // Comes before Integer to give a message in terms of objects; a wrong type or a fraction falls
    // through to Integer. With 3 objects, 0 to 3 pass and 4 is refused.
    if (v.type == JsonType::Number && v.integral && (v.integer < 0 || v.integer > count))
      return Fail(v, path, "",
                  std::to_string(v.integer) + " names no object: there " +
                      (count == 1 ? std::string("is 1 object") : "are " + std::to_string(count) + " objects"));
    long long value;
    if (!Integer(v, path, 0, count, &value)) return false;
    *place = static_cast<long>(value);
    return true;
  }

  // The default shape may carry a next value and needs no rect. In the chain, rect is required and
  // next is an unknown member, since Write works it out.
  bool ReadShape(const JsonValue& v, const Path& path, bool isDefault, ShapeRecord* s) {
    if (isDefault) {
      if (!Known(v, path, {"angle", "corners", "frameLines", "innerStyle", "innerWidth", "next", "outerStyle",
                           "outerWidth", "rect", "shapeKind"}) ||
          !Int(v, path, "next", &s->next))
        return false;
    } else {
      if (!Known(v, path, {"angle", "corners", "frameLines", "innerStyle", "innerWidth", "outerStyle", "outerWidth",
                           "rect", "shapeKind"}) ||
          !Required(v, path, "rect", "its bounding rectangle: left, top, right, bottom in twips"))
        return false;
      s->next = 0;
    }
    return Int(v, path, "angle", &s->angle) && Int(v, path, "corners", &s->corners) &&
           Int(v, path, "frameLines", &s->frameLines) && Int(v, path, "innerStyle", &s->innerStyle) &&
           Int(v, path, "innerWidth", &s->innerWidth) && Int(v, path, "outerStyle", &s->outerStyle) &&
           Int(v, path, "outerWidth", &s->outerWidth) && Rect(v, path, "rect", &s->rect) &&
           Int(v, path, "shapeKind", &s->shapeKind);
  }

  bool ReadDefaults(const JsonValue* v, const Path& path) {
    // The default text style first: the other styles' left-out members
    // take its values.
    TextStyle style;
    if (v && !Known(*v, path,
                    {"arrowSize", "category", "categoryTail", "connection", "object", "objectSize", "options", "shape",
                     "style"}))
      return false;
    // Runs even when the JSON has no defaults, so that the style is complete before the definition
    // is built from it.
    if (!ReadStyle(v ? doc_.Member(*v, "style") : nullptr, path.Member("style"), JsonStartStyle(), &style))
      return false;
    // Replaces the whole definition, so it has to come before any member is read into it.
    defaults_ = StartDefaultDefinition(style);
    if (!v) return true;
    DefaultDefinition& d = defaults_;
    if (!Int(*v, path, "arrowSize", &d.nArrowSize) || !TextAndTail(*v, path, "category", d.category) ||
        !Int(*v, path, "objectSize", &d.nObjectSize))
      return false;
    if (const JsonValue* o = doc_.Member(*v, "options")) {
      const Path p = path.Member("options");
      if (!Known(*o, p,
                 {"allowOverlap", "lockPosition", "showConnection", "transparentText", "useDefaultConnection",
                  "useDefaultObject", "useDefaultShape"}) ||
          !Int(*o, p, "allowOverlap", &d.bAllowOverlap) || !Int(*o, p, "lockPosition", &d.bLockPosition) ||
          !Int(*o, p, "showConnection", &d.bShowConnection) || !Int(*o, p, "transparentText", &d.bTransparentText) ||
          !Int(*o, p, "useDefaultConnection", &d.bUseDefaultConnection) ||
          !Int(*o, p, "useDefaultObject", &d.bUseDefaultObject) || !Int(*o, p, "useDefaultShape", &d.bUseDefaultShape))
        return false;
    }
    // The default connection takes link fields that a chain connection refuses: fromObject,
    // toObject and next are stored as given. Its style starts from zeros and not from the default
    // text style, so members left out of it are 0.
    if (const JsonValue* c = doc_.Member(*v, "connection")) {
      const Path p = path.Member("connection");
      if (!Known(*c, p,
                 {"byte302", "caption", "captionTail", "color", "direct", "drawnBox", "extend", "from", "fromConnector",
                  "fromEdge", "fromNumber", "fromObject", "fromPoint", "lineStyle", "next", "reserved", "rounding",
                  "routing", "style", "thickness", "to", "toConnector", "toEdge", "toNumber", "toObject", "toPoint",
                  "workBox"}) ||
          !ReadConnectionFields(*c, p, &d.connection) || !Int(*c, p, "fromObject", &d.connection.fromObject) ||
          !Int(*c, p, "toObject", &d.connection.toObject) || !Int(*c, p, "next", &d.connection.next) ||
          !ReadStyle(doc_.Member(*c, "style"), p.Member("style"), ZeroRecord<TextStyle>(), &d.connection.style))
        return false;
      // The dump gives the default connection's ends as 0: it joins nothing.
      for (const char* key : {"from", "to"}) {
        // The two ends are checked but not stored; anything except the integer 0 is an error.
        const JsonValue* e = doc_.Member(*c, key);
        if (e && !(e->type == JsonType::Number && e->integral && e->integer == 0))
          return Fail(*e, p, key, "the default connection joins no objects: its ends are 0");
      }
    }
    if (const JsonValue* o = doc_.Member(*v, "object")) {
      const Path p = path.Member("object");
      if (!Known(*o, p,
                 {"extentRect", "kind", "linkFile", "linkFileTail", "name", "nameTail", "next", "number",
                  "pictureFile", "pictureFileTail", "pictureRect", "spare", "spareTail", "style", "text", "textTail"}) ||
          !ReadObjectFields(*o, p, &d.object) || !Int(*o, p, "next", &d.object.next) ||
          !ReadStyle(doc_.Member(*o, "style"), p.Member("style"), d.style, &d.object.style))
        return false;
      // Notes the picture under defaults.object. Chain objects that copy the default object note
      // it again under their own paths.
      NoteObjectPicture(p, d.object);
    }
    if (const JsonValue* s = doc_.Member(*v, "shape"))
      if (!ReadShape(*s, path.Member("shape"), true, &d.shape)) return false;
    return true;
  }

  bool ReadPage(const JsonValue* v, const Path& path) {
    PageDefinition& p = page_;
    // Uses defaults_.style, so ReadDefaults must have run. Without a page member this start page
    // is what gets written, apart from the password.
    p = StartPageDefinition(defaults_.style);
    bool marked = false;  // the JSON says the page has a password
    const JsonValue* passwordValue = nullptr;
    if (v) {
      if (!Known(*v, path,
                 {"copies", "height", "layout", "password", "reserved", "style", "text", "textRect", "textTail",
                  "version", "versionTail", "width"}) ||
          !Int(*v, path, "copies", &p.copies) || !Int(*v, path, "layout", &p.layout) ||
          !Reserved(*v, path, "reserved", p.reserved) ||
          !ReadStyle(doc_.Member(*v, "style"), path.Member("style"), defaults_.style, &p.style) ||
          !TextAndTail(*v, path, "text", p.text) || !Rect(*v, path, "textRect", &p.textRect) ||
          !TextAndTail(*v, path, "version", p.version))
        return false;
      // A page without area is no diagram: opening refuses it.
      for (auto [key, field] : {std::pair{"width", &p.width}, std::pair{"height", &p.height}}) {
        // Read through Integer and not Int, because Int would let 0 and negative values through
        // for these fields.
        long long inches;
        if (const JsonValue* e = doc_.Member(*v, key)) {
          if (!Integer(*e, path.Member(key), 1, 32767, &inches)) return false;
          *field = static_cast<i16>(inches);
        }
      }
      passwordValue = doc_.Member(*v, "password");
      if (passwordValue) {
        if (passwordValue->type != JsonType::Bool)
          return WrongType(*passwordValue, path.Member("password"), "true or false");
        marked = passwordValue->boolean;
      }
    }
    // The place to blame for a password problem: the member itself, else the page, else the whole
    // document.
    const JsonValue& at = passwordValue ? *passwordValue : (v ? *v : doc_.Root());
    const Path where = path.Member("password");
    if (options_.password) {
      // Cut to the longest length allowed and put in upper case before it is encoded or tested for
      // being empty.
      const std::string typed = AsciiUppered(options_.password->substr(0, kPasswordMaxChars));
      // The JSON and the options must not contradict each other: false together with a non-empty
      // password is refused, and so is true with an empty one. When the JSON doesn't say, the
      // password given decides.
      if (passwordValue && !marked && !typed.empty())
        return Fail(at, where, "", "false, but a password came with --password-stdin");
      if (marked && typed.empty()) return Fail(at, where, "", "true, but the password given is empty");
      EncodePassword(p, typed);
    } else if (marked) {
      // Without a password, a page marked as having one is an error unless markPassword is set, as
      // OpenJsonDocument does.
      if (!options_.markPassword)
        return Fail(at, where, "",
                    "the page has a password: give it on standard input with --password-stdin (the JSON never "
                    "holds it)");
      EncodePassword(p, "*");
    }
    return true;
  }

  // --- Numbers and links -----------------------------------------------

  // Objects without a number get their place in the chain, as a save gives
  // them, unless another object holds it: then the lowest one free.
  void NumberObjects() {
    // One flag for each value of 16 bits. Numbers are indexed without sign, so -1 uses entry 65535
    // and not a negative index.
    std::vector<bool> taken(65536, false);
    // A first pass marks the numbers the JSON gives, so none of them is handed out below. Two
    // objects may give the same number; LinkConnections deals with that.
    for (const ObjectRead& o : objects_)
      if (o.numbered) taken[static_cast<u16>(o.record.number)] = true;
    // Starts at 1, so the search never hands out 0. It only moves forward, since a number once
    // taken is never freed.
    int nextFree = 1;
    for (std::size_t i = 0; i < objects_.size(); ++i) {
      ObjectRead& o = objects_[i];
      if (o.numbered) continue;
      // Of three objects where only the second gives a number, 1, the first finds its place 1
      // taken and gets 2, and the third gets 3.
      i16 n = static_cast<i16>(i + 1);
      if (taken[static_cast<u16>(n)]) {
        while (nextFree < 65536 && taken[static_cast<std::size_t>(nextFree)]) ++nextFree;
        n = static_cast<i16>(nextFree);
      }
      // Marks the new number too, so that a later object whose place it is looks for another one.
      taken[static_cast<u16>(n)] = true;
      o.record.number = n;
    }
  }

  // Reading a file links a connection's end to the last object before it
  // that holds the end's number. Each connection is placed after as many
  // objects as make that the object its from or to names: after all of
  // them whenever it can (as the editor saves), between them only where
  // objects share a number.
  bool LinkConnections(const Path& path, std::vector<long>* readBefore) {
    const long count = static_cast<long>(objects_.size());
    std::vector<std::vector<long>> placesOf(65536);  // by number: the places holding it, rising
    for (long i = 0; i < count; ++i) placesOf[static_cast<u16>(objects_[static_cast<std::size_t>(i)].record.number)].push_back(i + 1);
    // The first place after `place` holding `number`, or count + 1.
    auto nextHolder = [&](i16 number, long place) {
      // The lists are rising because they were filled in chain order, which the binary search
      // depends on. The result count + 1 lets callers subtract 1 and get count, meaning no limit.
      const std::vector<long>& places = placesOf[static_cast<u16>(number)];
      auto it = std::upper_bound(places.begin(), places.end(), place);
      return it == places.end() ? count + 1 : *it;
    };
    // Bounds on how many objects may stand before each connection: at least lo, so that its ends
    // are already read, and at most hi, so that no later holder of the same number takes their
    // place.
    std::vector<long> lo(connections_.size(), 0), hi(connections_.size(), count);
    for (std::size_t i = 0; i < connections_.size(); ++i) {
      ConnectionRead& r = connections_[i];
      const Path here = path.Element(static_cast<long>(i));
      struct End {
        const char* key;
        const char* numberKey;
        long place;
        bool numbered;
        i16* number;
        Handle* handle;
      };
      // Both ends go through the same steps; number and handle point into the record, so the
      // assignments below change the connection itself.
      for (const End& e : {End{"from", "fromNumber", r.from, r.fromNumbered, &r.record.fromNumber, &r.record.fromObject},
                           End{"to", "toNumber", r.to, r.toNumbered, &r.record.toNumber, &r.record.toObject}}) {
        if (e.place == 0) {
          if (!e.numbered)
            return Fail(*doc_.Member(*r.value, e.key), here, e.key,
                        std::string("0 names no object (objects count from 1); an end that names none, as a dump "
                                    "shows it, also gives ") +
                            e.numberKey);
          *e.handle = 0;
          // An end that names no object must not find one either, so the connection goes before
          // the first holder of its number. If object 3 is the first with number 7, hi becomes 2.
          hi[i] = std::min(hi[i], nextHolder(*e.number, 0) - 1);
          continue;
        }
        // Places count from 1 and the vector from 0. A place of 0 has been dealt with above, so
        // the index isn't negative.
        const i16 held = objects_[static_cast<std::size_t>(e.place - 1)].record.number;
        if (!e.numbered) {
          *e.number = held;
        } else if (*e.number != held) {
          return Fail(*doc_.Member(*r.value, e.numberKey), here, e.numberKey,
                      std::to_string(*e.number) + " is not the number of object " + std::to_string(e.place) +
                          ", which is " + std::to_string(held) + " (an end is linked to the object of its number)");
        }
        *e.handle = static_cast<Handle>(held);
        // The later of the two ends decides how many objects must come first.
        lo[i] = std::max(lo[i], e.place);
        // If objects 1 and 3 both hold number 5, an end at object 1 allows at most 2 objects
        // before the connection, while an end at object 3 needs all three.
        hi[i] = std::min(hi[i], nextHolder(held, e.place) - 1);
      }
    }
    readBefore->assign(connections_.size(), count);
    // Goes backwards because connections keep their order, so none may have more objects before it
    // than the next one has. Taking the largest value allowed each time leaves the most room for
    // those before it.
    for (std::size_t i = connections_.size(); i-- > 0;) {
      const long after = i + 1 < connections_.size() ? (*readBefore)[i + 1] : count;
      (*readBefore)[i] = std::min(hi[i], after);
      // Even the largest value is too small, so no order works. If connection 1 needs 3 objects
      // and connection 2 allows 2, connection 2 gets 2, connection 1 is held to 2 as well, and the
      // build fails.
      if ((*readBefore)[i] < lo[i])
        return Fail(*connections_[i].value, path.Element(static_cast<long>(i)), "",
                    "no order of the records links this connection to the objects its from and to name, since "
                    "objects share their numbers (give every object a number of its own)");
    }
    return true;
  }

  // --- The file ------------------------------------------------------------

  void Write(const std::vector<ShapeRecord>& shapes, const std::vector<long>& readBefore) {
    std::string& bytes = out_->bytes;
    bytes.clear();
    // The exact size of the file, so appending doesn't have to grow the buffer: two tags for page
    // and defaults, then one for each record.
    bytes.reserve(2 * kTagSize + sizeof(PageDefinition) + sizeof(DefaultDefinition) +
                  objects_.size() * (kTagSize + sizeof(ObjectRecord)) +
                  connections_.size() * (kTagSize + sizeof(ConnectionRecord)) +
                  shapes.size() * (kTagSize + sizeof(ShapeRecord)));
    // The order in the file is page, defaults, objects mixed with connections, then shapes. Each
    // record follows its tag.
    AppendTag(bytes, kTagPage);
    AppendRecord(bytes, page_);
    AppendTag(bytes, kTagDefault);
    AppendRecord(bytes, defaults_);
    // Next fields hold the place of the next record of the chain, 0 at its
    // end, as a save writes them.
    auto nextPosition = [](std::size_t i, std::size_t count) -> Handle {
      // Index i counts from 0 and places from 1, so the next record is at i + 2: three records get
      // 2, 3 and 0.
      return i + 1 < count ? static_cast<Handle>(i + 2) : 0;
    };
    // Shared by the calls of writeObjectsTo, so each goes on where the last one stopped and no
    // object is written twice.
    std::size_t written = 0;
    auto writeObjectsTo = [&](std::size_t upTo) {
      for (; written < upTo; ++written) {
        ObjectRecord o = objects_[written].record;
        // The link counts places among the objects alone; connections written in between don't
        // change it.
        o.next = nextPosition(written, objects_.size());
        AppendTag(bytes, kTagObject);
        AppendRecord(bytes, o);
      }
    };
    for (std::size_t i = 0; i < connections_.size(); ++i) {
      // Brings the file to the point LinkConnections worked out for this connection. The counts
      // never fall from one connection to the next, so writing forward is enough.
      writeObjectsTo(static_cast<std::size_t>(readBefore[i]));
      ConnectionRecord c = connections_[i].record;
      c.next = nextPosition(i, connections_.size());
      AppendTag(bytes, kTagConnection);
      AppendRecord(bytes, c);
    }
    // Writes the objects that no connection had to wait for, or the whole chain when there are no
    // connections.
    writeObjectsTo(objects_.size());
    for (std::size_t i = 0; i < shapes.size(); ++i) {
      ShapeRecord s = shapes[i];
      s.next = nextPosition(i, shapes.size());
      AppendTag(bytes, kTagShape);
      AppendRecord(bytes, s);
    }
  }

  const JsonDocument& doc_;
  const BuildOptions& options_;
  // Receives picture names while reading goes on and the bytes at the end, so after a failure it
  // may be half filled.
  BuiltDiagram* out_;
  BuildError* error_;
  // Set by Fail and never cleared; it carries a failure past Array, whose null result is
  // ambiguous.
  bool failed_ = false;
  DefaultDefinition defaults_ = ZeroRecord<DefaultDefinition>();
  PageDefinition page_ = ZeroRecord<PageDefinition>();
  std::vector<ObjectRead> objects_;
  std::vector<ConnectionRead> connections_;
};

}  // namespace

// Changes *out only on success. The error may be null if the caller doesn't want it; otherwise it
// is cleared first, so a good build leaves it empty.
bool BuildDiagramFile(std::string json, const BuildOptions& options, BuiltDiagram* out, BuildError* error) {
  BuildError ignored;
  if (!error) error = &ignored;
  *error = BuildError{};
  JsonDocument doc;
  JsonError parseError;
  if (!doc.Parse(std::move(json), &parseError)) {
    // The path stays empty for a parse error, which makes BuildError::Text say "malformed JSON".
    error->line = parseError.line;
    error->column = parseError.column;
    error->message = parseError.message;
    return false;
  }
  // A separate result keeps a failed build's picture names away from the caller.
  BuiltDiagram built;
  Builder builder(doc, options, &built, error);
  if (!builder.Run()) return false;
  *out = std::move(built);
  return true;
}

// Letter case doesn't matter, so "Plan.JSON" counts. The length is tested first because the
// subtraction would wrap around for a shorter path.
bool IsJsonFileName(std::string_view path) {
  return path.size() >= 5 && EqualsIgnoringAsciiCase(path.substr(path.size() - 5), ".json");
}

// On failure *reason is set, and *text may hold the part read so far, so it should be used only
// after true.
bool ReadJsonFile(const std::string& path, std::string* text, std::string* reason) {
  constexpr std::size_t kMaxBytes = std::size_t{1} << 30;
  FilePtr file(OpenRegularFile(path));
  if (!file) {
    *reason = "File not found";
    return false;
  }
  text->clear();
  char buffer[1 << 16];
  std::size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, file.get())) > 0) {
    // Checked before appending, so the text never grows past the limit; exactly 1 GiB still
    // passes.
    if (text->size() + n > kMaxBytes) {
      *reason = "more than 1 GiB: no diagram's JSON is that large";
      return false;
    }
    text->append(buffer, n);
  }
  // fread gives 0 both at the end of the file and on an error, so the loop can't tell them apart
  // and a half-read file would pass for a whole one.
  if (std::ferror(file.get())) {
    *reason = "cannot be read";
    return false;
  }
  return true;
}

// Reads, builds and opens without a file on disk in between. Failures before the opening go to
// stderr, with tool and shown used for the message alone, and return an empty report.
OpenReport OpenJsonDocument(Editor& ed, const std::string& path, const std::string& shown, const char* tool) {
  std::string text, reason;
  if (!ReadJsonFile(path, &text, &reason)) {
    std::fprintf(stderr, "orvan %s: %s: %s\n", tool, shown.c_str(), reason.c_str());
    return {};
  }
  BuildOptions options;
  // No password can be asked for here, so a page marked as having one is accepted instead of
  // failing the build.
  options.markPassword = true;
  BuiltDiagram built;
  BuildError error;
  if (!BuildDiagramFile(std::move(text), options, &built, &error)) {
    std::fprintf(stderr, "orvan %s: %s:%s\n", tool, shown.c_str(), error.Text().c_str());
    return {};
  }
  // The stream reads directly from built.bytes, so built must stay unchanged and alive until the
  // stream is closed.
  std::FILE* file = fmemopen(built.bytes.data(), built.bytes.size(), "rb");
  if (!file) {
    std::fprintf(stderr, "orvan %s: %s: out of memory\n", tool, shown.c_str());
    return {};
  }
  // The page's password, if it has one, is the built file's own.
  const OpenReport report = OpenDocumentStream(ed, file, [](const PageDefinition&) { return true; });
  std::fclose(file);
  return report;
}

}  // namespace orv
