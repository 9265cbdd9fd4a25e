/*
 * Turns JSON text into a flat array of values in one recursive-descent pass. JsonDocument::Parse
 * stores the text and runs a JsonParser over it. Each value first waits on a scratch stack; when
 * its container closes, the children move together into the document's array, so a container needs
 * only a first index and a count. The root moves last, which is where Root() looks. Strings are
 * views into the stored text or into decoded copies held by the document, so they last until the
 * next Parse or the document's end.
 */
#include "app/jsonreader.h"

#include <algorithm>
#include <cstdio>
#include <limits>
#include <utility>

namespace orv {

// State of a single run. A parse method that returns false has already reported the error, and its
// caller returns at once. A ParseValue that succeeds leaves exactly one more value on scratch_,
// with its descendants already moved to the document.
class JsonParser {
 public:
  JsonParser(JsonDocument& doc, JsonError* error)
      : doc_(doc), error_(error), begin_(doc.text_.data()), p_(begin_), end_(begin_ + doc.text_.size()) {
    lineStart_ = colAt_ = begin_;
  }

  bool Run() {
    // A byte-order mark is not part of the text.
    if (end_ - p_ >= 3 && static_cast<unsigned char>(p_[0]) == 0xEF && static_cast<unsigned char>(p_[1]) == 0xBB &&
        static_cast<unsigned char>(p_[2]) == 0xBF)
      p_ += 3;
    // Columns count from behind the byte-order mark, so the first character of the text is column
    // 1.
    lineStart_ = colAt_ = p_;
    if (!ParseValue(0)) return false;
    SkipSpace();
    if (p_ != end_) return Fail(p_, "text after the end of the JSON value");
    // No container adopts the root, so it is moved here, after all its descendants.
    doc_.values_.push_back(scratch_.back());
    return true;
  }

 private:
  // --- Positions and errors ---------------------------------------------

  // Lines end in "\n" and occur only in white space (a string cannot hold a
  // raw line break); columns count characters, i.e. bytes that do not
  // continue a UTF-8 sequence.
  void Where(const char* at, std::uint32_t* line, std::uint32_t* column) {
    // `at` must lie on the current line. Counting resumes from the last position asked for, so a
    // long line is not rescanned for each value; it restarts when a new line has begun or `at`
    // lies further back.
    if (colAt_ < lineStart_ || at < colAt_) {
      colAt_ = lineStart_;
      col_ = 1;
    }
    // In ["é",1] the 1 is at byte offset 6, but in column 6 rather than 7, because the second byte
    // of é is not counted.
    for (; colAt_ < at; ++colAt_)
      if ((static_cast<unsigned char>(*colAt_) & 0xC0) != 0x80) ++col_;
    *line = line_;
    *column = col_;
  }

  // Returns false in every case, so that callers can report and leave in one statement.
  bool Fail(const char* at, std::string message) {
    if (error_) {
      Where(at, &error_->line, &error_->column);
      error_->message = std::move(message);
    }
    return false;
  }

  static std::string Shown(unsigned char c) {
    char buf[16];
    // A space falls outside this range and is shown as byte 0x20, since a quoted blank is hard to
    // see in a message.
    if (c >= 0x21 && c < 0x7F)
      std::snprintf(buf, sizeof buf, "'%c'", c);
    else
      std::snprintf(buf, sizeof buf, "byte 0x%02X", c);
    return buf;
  }

  bool Unexpected(const char* expected) {
    if (p_ == end_) return Fail(p_, std::string("the text ends where ") + expected + " should follow");
    return Fail(p_, Shown(static_cast<unsigned char>(*p_)) + " where " + expected + " should be");
  }

  void SkipSpace() {
    while (p_ != end_) {
      const char c = *p_;
      if (c == '\n') {
        ++line_;
        // colAt_ stays behind on the old line; being below lineStart_ is what tells Where to start
        // the column again.
        lineStart_ = ++p_;
      } else if (c == ' ' || c == '\t' || c == '\r') {
        ++p_;
      } else {
        break;
      }
    }
  }

  // --- Values -------------------------------------------------------------

  bool NewValue(JsonType type, const char* at) {
    // Adopted values are in values_ and waiting ones in scratch_, so the sum is the number of
    // values so far. The limit also keeps every index within the 32 bits of first and count.
    if (doc_.values_.size() + scratch_.size() >= JsonDocument::kMaxValues)
      return Fail(at, "more values than any diagram's JSON holds");
    JsonValue v;
    v.type = type;
    Where(at, &v.line, &v.column);
    scratch_.push_back(v);
    return true;
  }

  bool ParseValue(int depth) {
    SkipSpace();
    if (p_ == end_) return Unexpected("a value");
    const char* at = p_;
    switch (*p_) {
      case '{':
      case '[':
        // The root has depth 0, so containers at depths 0 to 63 are accepted and one at 64 is
        // refused. This bounds the recursion and thus the stack.
        if (depth >= JsonDocument::kMaxDepth) return Fail(at, "nested too deeply");
        return *p_ == '{' ? ParseObject(depth) : ParseArray(depth);
      case '"': {
        if (!NewValue(JsonType::String, at)) return false;
        std::string_view text;
        if (!ParseString(&text)) return false;
        scratch_.back().text = text;
        return true;
      }
      case 't': return ParseLiteral("true", JsonType::Bool, true);
      case 'f': return ParseLiteral("false", JsonType::Bool, false);
      case 'n': return ParseLiteral("null", JsonType::Null, false);
      default:
        if (*p_ == '-' || (*p_ >= '0' && *p_ <= '9')) return ParseNumber();
        return Unexpected("a value");
    }
  }

  bool ParseLiteral(std::string_view word, JsonType type, bool value) {
    // Only the prefix is compared: of "truex" the word is taken, and the caller then refuses the
    // x.
    if (static_cast<std::size_t>(end_ - p_) < word.size() || std::string_view(p_, word.size()) != word)
      return Unexpected("a value");
    if (!NewValue(type, p_)) return false;
    scratch_.back().boolean = value;
    p_ += word.size();
    return true;
  }

  bool ParseNumber() {
    const char* start = p_;
    if (!NewValue(JsonType::Number, start)) return false;
    // The reference holds because nothing more is pushed on scratch_ before this method returns.
    JsonValue& v = scratch_.back();
    auto digits = [this] {
      const char* from = p_;
      while (p_ != end_ && *p_ >= '0' && *p_ <= '9') ++p_;
      return p_ - from;
    };
    bool negative = false;
    if (*p_ == '-') {
      negative = true;
      ++p_;
    }
    if (p_ == end_ || *p_ < '0' || *p_ > '9') return Unexpected("a digit");
    const char* intStart = p_;
    // A leading zero stands alone: in 012 the number ends after the 0, and the caller refuses the
    // 1.
    if (*p_ == '0')
      ++p_;
    else
      digits();
    const char* intEnd = p_;
    bool fraction = false;
    if (p_ != end_ && *p_ == '.') {
      ++p_;
      if (digits() == 0) return Unexpected("a digit");
      fraction = true;
    }
    if (p_ != end_ && (*p_ == 'e' || *p_ == 'E')) {
      ++p_;
      if (p_ != end_ && (*p_ == '+' || *p_ == '-')) ++p_;
      if (digits() == 0) return Unexpected("a digit");
      fraction = true;
    }
    v.text = std::string_view(start, static_cast<std::size_t>(p_ - start));
    // Even 1.0 and 1e2 stay non-integral; for them only the text as written is kept.
    if (fraction) return true;
    // The magnitude, up to 2^63 for a negative number.
    std::uint64_t magnitude = 0;
    const std::uint64_t limit = negative ? std::uint64_t{1} << 63 : (std::uint64_t{1} << 63) - 1;
    for (const char* d = intStart; d < intEnd; ++d) {
      const unsigned digit = static_cast<unsigned>(*d - '0');
      // Tested before multiplying, so the magnitude cannot overflow. After 922337203685477580, a
      // digit 8 exceeds the positive limit, as (limit - 8) / 10 ends in 579; for a negative number
      // the limit is one higher and the 8 is accepted.
      if (magnitude > (limit - digit) / 10) return true;  // not integral: too large
      magnitude = magnitude * 10 + digit;
    }
    v.integral = true;
    // Negated while unsigned, because the magnitude 2^63 has no positive std::int64_t.
    v.integer = negative ? static_cast<std::int64_t>(0 - magnitude) : static_cast<std::int64_t>(magnitude);
    return true;
  }

  // A string from its opening quote at p_: its characters, as a view of the
  // text when it holds no escape, else decoded into the document.
  bool ParseString(std::string_view* out) {
    ++p_;
    const char* start = p_;
    std::string* decoded = nullptr;
    for (;;) {
      if (p_ == end_) return Fail(p_, "the text ends inside a string");
      const unsigned char c = static_cast<unsigned char>(*p_);
      if (c == '"') break;
      if (c < 0x20) return Fail(p_, "a control character in a string (write it as an escape, such as \\n)");
      if (c == '\\') {
        if (!decoded) {
          // The first escape copies the plain characters read so far; later ones are appended. The
          // deque does not move its elements when it grows at the end, so views of earlier decoded
          // strings stay valid.
          doc_.unescaped_.emplace_back(start, p_);
          decoded = &doc_.unescaped_.back();
        }
        if (!ParseEscape(decoded)) return false;
        continue;
      }
      const char* charStart = p_;
      if (c >= 0x80 && !SkipUtf8()) return false;
      if (c < 0x80) ++p_;
      if (decoded) decoded->append(charStart, p_);
    }
    *out = decoded ? std::string_view(*decoded) : std::string_view(start, static_cast<std::size_t>(p_ - start));
    ++p_;
    return true;
  }

  // One UTF-8 sequence at p_ (its first byte at least 0x80).
  bool SkipUtf8() {
    const unsigned char c = static_cast<unsigned char>(*p_);
    int more;
    unsigned char low = 0x80, high = 0xBF;  // the second byte's range
    // 0xC0 and 0xC1 are refused because they could only start overlong forms. The narrowed
    // second-byte ranges refuse the overlong forms after 0xE0 and 0xF0, and code points above
    // U+10FFFF after 0xF4.
    if (c >= 0xC2 && c <= 0xDF) {
      more = 1;
    } else if (c >= 0xE0 && c <= 0xEF) {
      more = 2;
      if (c == 0xE0) low = 0xA0;
      if (c == 0xED) high = 0x9F;  // no surrogates
    } else if (c >= 0xF0 && c <= 0xF4) {
      more = 3;
      if (c == 0xF0) low = 0x90;
      if (c == 0xF4) high = 0x8F;
    } else {
      return Fail(p_, "the text is not UTF-8 here");
    }
    if (end_ - p_ <= more) return Fail(p_, "the text is not UTF-8 here");
    for (int i = 1; i <= more; ++i) {
      const unsigned char b = static_cast<unsigned char>(p_[i]);
      if (i == 1 ? (b < low || b > high) : (b < 0x80 || b > 0xBF)) return Fail(p_, "the text is not UTF-8 here");
    }
    p_ += more + 1;
    return true;
  }

  // Reads without moving p_; the caller steps over the digits once they are accepted.
  bool Hex4(const char* at, unsigned* value) {
    if (end_ - at < 4) return Fail(at, "four hexadecimal digits expected after \\u");
    unsigned v = 0;
    for (int i = 0; i < 4; ++i) {
      const char c = at[i];
      unsigned d;
      if (c >= '0' && c <= '9')
        d = static_cast<unsigned>(c - '0');
      else if (c >= 'a' && c <= 'f')
        d = static_cast<unsigned>(c - 'a' + 10);
      else if (c >= 'A' && c <= 'F')
        d = static_cast<unsigned>(c - 'A' + 10);
      else
        return Fail(at, "four hexadecimal digits expected after \\u");
      v = v * 16 + d;
    }
    *value = v;
    return true;
  }

  bool ParseEscape(std::string* out) {
    // Kept at the backslash, so that errors point to the start of the escape although p_ moves on.
    const char* at = p_;
    if (end_ - p_ < 2) return Fail(p_, "the text ends inside a string");
    const char e = p_[1];
    p_ += 2;
    switch (e) {
      case '"': *out += '"'; return true;
      case '\\': *out += '\\'; return true;
      case '/': *out += '/'; return true;
      case 'b': *out += '\b'; return true;
      case 'f': *out += '\f'; return true;
      case 'n': *out += '\n'; return true;
      case 'r': *out += '\r'; return true;
      case 't': *out += '\t'; return true;
      case 'u': break;
      default: return Fail(at, "an unknown escape in a string");
    }
    unsigned code;
    if (!Hex4(p_, &code)) return false;
    p_ += 4;
    if (code >= 0xDC00 && code <= 0xDFFF) return Fail(at, "a lone low surrogate escape");
    if (code >= 0xD800 && code <= 0xDBFF) {
      unsigned low;
      // If Hex4 fails here, its message is replaced by the one below, which is placed at the first
      // escape of the pair.
      if (end_ - p_ < 2 || p_[0] != '\\' || p_[1] != 'u' || !Hex4(p_ + 2, &low) || low < 0xDC00 || low > 0xDFFF)
        return Fail(at, "a high surrogate escape without its low surrogate");
      p_ += 6;
      code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
    }
    if (code < 0x80) {
      *out += static_cast<char>(code);
    } else if (code < 0x800) {
      *out += static_cast<char>(0xC0 | (code >> 6));
      *out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
      *out += static_cast<char>(0xE0 | (code >> 12));
      *out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
      *out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
      *out += static_cast<char>(0xF0 | (code >> 18));
      *out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
      *out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
      *out += static_cast<char>(0x80 | (code & 0x3F));
    }
    return true;
  }

  // The values parsed since `start` become the children of the container
  // just before them.
  void Adopt(std::size_t start) {
    // For [1,[2,3]] the inner array closes first: 2 and 3 go to indices 0 and 1, and it gets first
    // 0, count 2. Then 1 and the inner array go to 2 and 3, the outer array gets first 2, count 2,
    // and Run puts it at 4.
    JsonValue& container = scratch_[start - 1];
    container.first = static_cast<std::uint32_t>(doc_.values_.size());
    container.count = static_cast<std::uint32_t>(scratch_.size() - start);
    doc_.values_.insert(doc_.values_.end(), scratch_.begin() + static_cast<std::ptrdiff_t>(start), scratch_.end());
    // Drops the children but keeps the container, which now waits for its own parent.
    scratch_.resize(start);
  }

  bool ParseArray(int depth) {
    if (!NewValue(JsonType::Array, p_)) return false;
    ++p_;
    // An index rather than a pointer, since scratch_ may reallocate while the elements are parsed.
    const std::size_t start = scratch_.size();
    SkipSpace();
    // The empty array is handled apart, so that the loop can demand a value after every comma;
    // [1,] is refused.
    if (p_ != end_ && *p_ == ']') {
      ++p_;
      Adopt(start);
      return true;
    }
    for (;;) {
      if (!ParseValue(depth + 1)) return false;
      SkipSpace();
      if (p_ != end_ && *p_ == ',') {
        ++p_;
        continue;
      }
      if (p_ != end_ && *p_ == ']') {
        ++p_;
        break;
      }
      return Unexpected("',' or ']'");
    }
    Adopt(start);
    return true;
  }

  bool ParseObject(int depth) {
    if (!NewValue(JsonType::Object, p_)) return false;
    ++p_;
    const std::size_t start = scratch_.size();
    SkipSpace();
    if (p_ != end_ && *p_ == '}') {
      ++p_;
      Adopt(start);
      return true;
    }
    for (;;) {
      SkipSpace();
      if (p_ == end_ || *p_ != '"') return Unexpected("a member name in double quotes");
      // A member is placed by its name.
      std::uint32_t keyLine, keyColumn;
      // Taken before the value is parsed: the value may end on a later line, and Where knows only
      // the current one.
      Where(p_, &keyLine, &keyColumn);
      std::string_view key;
      if (!ParseString(&key)) return false;
      SkipSpace();
      if (p_ == end_ || *p_ != ':') return Unexpected("':' after the member name");
      ++p_;
      if (!ParseValue(depth + 1)) return false;
      // Even after a nested container this is the member's own value, as Adopt has removed
      // everything above it. The value's position, set by NewValue, gives way to that of the name.
      JsonValue& member = scratch_.back();
      member.key = key;
      member.line = keyLine;
      member.column = keyColumn;
      SkipSpace();
      if (p_ != end_ && *p_ == ',') {
        ++p_;
        continue;
      }
      if (p_ != end_ && *p_ == '}') {
        ++p_;
        break;
      }
      return Unexpected("',' or '}'");
    }
    // Must come before Adopt, while the members still lie together in scratch_ from `start` on.
    if (!CheckNamesOnce(start)) return false;
    Adopt(start);
    return true;
  }

  // A name given twice in one object would leave one of its values unread.
  bool CheckNamesOnce(std::size_t start) {
    const std::size_t n = scratch_.size() - start;
    if (n < 2) return true;
    std::vector<std::uint32_t> order(n);
    for (std::size_t i = 0; i < n; ++i) order[i] = static_cast<std::uint32_t>(start + i);
    std::stable_sort(order.begin(), order.end(),
                     [this](std::uint32_t a, std::uint32_t b) { return scratch_[a].key < scratch_[b].key; });
    for (std::size_t i = 1; i < n; ++i) {
      const JsonValue& a = scratch_[order[i - 1]];
      const JsonValue& b = scratch_[order[i]];
      if (a.key != b.key) continue;
      if (error_) {
        // Filled in directly from the stored positions, because Where cannot go back to an earlier
        // line.
        error_->line = b.line;
        error_->column = b.column;
        error_->message = "member \"" + std::string(b.key) + "\" given twice (first at line " +
                          std::to_string(a.line) + ", column " + std::to_string(a.column) + ")";
      }
      return false;
    }
    return true;
  }

  JsonDocument& doc_;
  // May be null; then failures are reported by the return value alone.
  JsonError* error_;
  const char* begin_;
  // The next unread byte. It points into doc_.text_, which must not change during the run.
  const char* p_;
  const char* end_;
  std::uint32_t line_ = 1;
  const char* lineStart_;
  const char* colAt_;  // the column of colAt_ is col_
  std::uint32_t col_ = 1;
  std::vector<JsonValue> scratch_;  // values whose container is still open
};

// The text is moved in before the parser is built, since the parser's constructor takes pointers
// into text_. Values and views from an earlier Parse are invalid from here on.
bool JsonDocument::Parse(std::string text, JsonError* error) {
  text_ = std::move(text);
  unescaped_.clear();
  values_.clear();
  JsonParser parser(*this, error);
  if (parser.Run()) return true;
  // Children of closed containers may already be here, so they are dropped. Root() needs a
  // successful Parse, as it reads the last element.
  values_.clear();
  unescaped_.clear();
  return false;
}

// Searches the members in order, so the cost grows with the object's size. Names are unique within
// an object, so the first match is the only one.
const JsonValue* JsonDocument::Member(const JsonValue& object, std::string_view key) const {
  if (object.type != JsonType::Object) return nullptr;
  for (std::uint32_t i = 0; i < object.count; ++i)
    if (values_[object.first + i].key == key) return &values_[object.first + i];
  return nullptr;
}

}  // namespace orv
