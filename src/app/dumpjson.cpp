#include "app/dumpjson.h"

#include <array>
#include <charconv>
#include <string_view>

#include "connections/route.h"
#include "diagram/definitions.h"
#include "diagram/fonttable.h"
#include "editor/editor.h"
#include "editor/pagebitmap.h"
#include "platform/ansi.h"
#include "platform/pagesurface.h"
#include "render/redraw.h"

namespace orv {

namespace {

// JSON written as it goes, in the layout QJsonDocument gives an indented
// document: members in the order of their names, four spaces per level,
// texts as UTF-8 with only quotes, backslashes and control characters
// escaped. The text goes to a file in pieces or into a string.
class JsonWriter {
 public:
  // The space above kChunk leaves room for the value that crosses the limit, since the size is
  // tested only after a value is complete.
  explicit JsonWriter(std::FILE* out) : out_(out) { buffer_.reserve(kChunk + 4096); }
  explicit JsonWriter(std::string* into) : into_(into) {}
  ~JsonWriter() { Flush(); }

  void BeginObject() { Open('{'); }
  void EndObject() { Close('}'); }
  void BeginArray() { Open('['); }
  void EndArray() { Close(']'); }
  // A member's name; its value follows.
  void Key(std::string_view name) {
    Separate();
    std::string& b = Out();
    b += '"';
    b += name;
    b += "\": ";
    pendingValue_ = true;
  }
  void Int(long long v) {
    Value();
    char digits[24];
    auto [end, ec] = std::to_chars(digits, digits + sizeof digits, v);
    Out().append(digits, end);
    Written();
  }
  void Bool(bool v) {
    Value();
    Out() += v ? "true" : "false";
    Written();
  }
  void Null() {
    Value();
    Out() += "null";
    Written();
  }
  // A field of Windows-1252 text up to its NUL.
  void Text(const char* field, std::size_t size) {
    Value();
    std::string& b = Out();
    b += '"';
    for (std::size_t i = 0; i < size && field[i] != '\0'; ++i) AppendChar(b, static_cast<unsigned char>(field[i]));
    b += '"';
    Written();
  }
  void Ascii(std::string_view text) {
    Value();
    std::string& b = Out();
    b += '"';
    for (char c : text) AppendChar(b, static_cast<unsigned char>(c));
    b += '"';
    Written();
  }
  // Bytes as lower-case hexadecimal digits, two a byte.
  void Hex(const unsigned char* bytes, std::size_t size) {
    Value();
    static const char kHex[] = "0123456789abcdef";
    std::string& b = Out();
    b += '"';
    for (std::size_t i = 0; i < size; ++i) {
      b += kHex[bytes[i] >> 4];
      b += kHex[bytes[i] & 15];
    }
    b += '"';
    Written();
  }
  void Rect(const Rect16& r) {
    BeginArray();
    Int(r.left);
    Int(r.top);
    Int(r.right);
    Int(r.bottom);
    EndArray();
  }
  // Ends the document with its newline and hands out what is left.
  void Finish() {
    Out() += '\n';
    Flush();
  }
  bool Failed() const { return failed_; }

 private:
  static constexpr std::size_t kChunk = 1 << 16;

  std::string& Out() { return into_ ? *into_ : buffer_; }

  // A value in an array starts its own line; after a name it follows.
  void Value() {
    // Key has already written the comma, line break and indent for this member, so its value must
    // not separate again. The flag serves for one value only.
    if (pendingValue_) {
      pendingValue_ = false;
      return;
    }
    Separate();
  }
  void Separate() {
    // The outermost value has no container, so it gets neither comma nor indent. Inside one, the
    // first entry gets only a line break and the later ones a comma before it: at depth 1, two Int
    // members a and b give a line break, four spaces and "a": 1, then a comma, a line break, four
    // spaces and "b": 2.
    if (depth_ == 0) return;
    std::string& b = Out();
    if (!first_[depth_ - 1]) b += ',';
    b += '\n';
    b.append(4 * depth_, ' ');
    first_[depth_ - 1] = false;
  }
  void Open(char c) {
    Value();
    Out() += c;
    // first_ holds one flag per level and never shrinks, so a level entered again finds the flag
    // of its previous container and must be set back to true.
    if (depth_ == static_cast<int>(first_.size())) first_.push_back(true);
    first_[depth_++] = true;
  }
  void Close(char c) {
    std::string& b = Out();
    // The depth drops before the indent is written, so the bracket lines up with the line that
    // opened it. Each call needs an Open before it. An empty container still gets a line break
    // between its brackets.
    --depth_;
    b += '\n';
    b.append(4 * depth_, ' ');
    b += c;
    Written();
  }
  void Written() {
    if (!into_ && buffer_.size() >= kChunk) Flush();
  }
  void Flush() {
    if (into_ || buffer_.empty()) return;
    // A short write is remembered for good, but the buffer is emptied all the same, so the rest of
    // the document is still produced and memory stays bounded.
    if (std::fwrite(buffer_.data(), 1, buffer_.size(), out_) != buffer_.size()) failed_ = true;
    buffer_.clear();
  }

  // One Windows-1252 byte as the JSON text of its character.
  static void AppendChar(std::string& b, unsigned char c) {
    switch (c) {
      case '"': b += "\\\""; return;
      case '\\': b += "\\\\"; return;
      case '\b': b += "\\b"; return;
      case '\f': b += "\\f"; return;
      case '\n': b += "\\n"; return;
      case '\r': b += "\\r"; return;
      case '\t': b += "\\t"; return;
      default: break;
    }
    if (c < 0x20) {
      static const char kHex[] = "0123456789abcdef";
      b += "\\u00";
      b += kHex[c >> 4];
      b += kHex[c & 15];
    } else if (c < 0x80) {
      b += static_cast<char>(c);
    } else {
      b += Utf8Of(c);
    }
  }
  // The UTF-8 bytes of each Windows-1252 byte from 0x80 up.
  static const std::string& Utf8Of(unsigned char c) {
    // Built once at the first such byte, so later ones cost a lookup and no conversion. Byte 0xE9
    // reads entry 0x69.
    static const std::array<std::string, 128> table = [] {
      std::array<std::string, 128> t;
      for (int i = 0; i < 128; ++i)
        t[i] = AnsiToQString(std::string(1, static_cast<char>(0x80 + i))).toUtf8().toStdString();
      return t;
    }();
    return table[c - 0x80];
  }

  std::FILE* out_ = nullptr;
  std::string* into_ = nullptr;
  std::string buffer_;
  std::vector<bool> first_;
  int depth_ = 0;
  bool pendingValue_ = false;
  bool failed_ = false;
};

// N comes from the array type, so the field's own size is the read limit. A pointer does not match
// this overload.
template <std::size_t N>
void Text(JsonWriter& w, std::string_view key, const char (&field)[N]) {
  w.Key(key);
  w.Text(field, N);
}

// Bytes as a hexadecimal member, its trailing zero bytes left out; no
// member when every byte is zero.
void HexMember(JsonWriter& w, std::string_view key, const void* bytes, std::size_t size) {
  const auto* b = static_cast<const unsigned char*>(bytes);
  while (size > 0 && b[size - 1] == 0) --size;
  if (size == 0) return;
  w.Key(key);
  w.Hex(b, size);
}

// The bytes of a text field after the NUL that ends its text (none when the
// text fills the field), as the member `key`Tail of the exact form.
template <std::size_t N>
void TailMember(JsonWriter& w, bool exact, std::string_view key, const char (&field)[N]) {
  if (!exact) return;
  std::size_t len = 0;
  while (len < N && field[len] != '\0') ++len;
  if (len + 1 >= N) return;
  HexMember(w, std::string(key) + "Tail", field + len + 1, N - len - 1);
}

// A field of the exact form that is written only when it differs from the
// value a build gives it without the member.
void IntMemberIfNot(JsonWriter& w, bool exact, std::string_view key, long long v, long long without) {
  if (exact && v != without) {
    w.Key(key);
    w.Int(v);
  }
}

void IntMember(JsonWriter& w, std::string_view key, long long v) {
  w.Key(key);
  w.Int(v);
}

void RectMember(JsonWriter& w, std::string_view key, const Rect16& r) {
  w.Key(key);
  w.Rect(r);
}

// Every object below lists its members in the order of their names.

// `base` is the style the LOGFONT fields beyond those named stand against
// (see JsonStartStyle).
void WriteStyle(JsonWriter& w, const TextStyle& s, const TextStyle& base, bool exact) {
  const LogFont& f = s.font;
  const LogFont& b = base.font;
  w.BeginObject();
  IntMember(w, "autoBreak", s.autoBreak);
  IntMemberIfNot(w, exact, "charSet", f.lfCharSet, b.lfCharSet);
  IntMemberIfNot(w, exact, "clipPrecision", f.lfClipPrecision, b.lfClipPrecision);
  Text(w, "delimiter", s.delimiter);
  TailMember(w, exact, "delimiter", s.delimiter);
  IntMemberIfNot(w, exact, "escapement", f.lfEscapement, b.lfEscapement);
  Text(w, "faceName", f.lfFaceName);
  TailMember(w, exact, "faceName", f.lfFaceName);
  IntMember(w, "hAlign", s.hAlign);
  IntMember(w, "height", f.lfHeight);
  IntMember(w, "italic", f.lfItalic);
  IntMember(w, "lineCount", s.lineCount);
  IntMemberIfNot(w, exact, "orientation", f.lfOrientation, b.lfOrientation);
  IntMemberIfNot(w, exact, "outPrecision", f.lfOutPrecision, b.lfOutPrecision);
  IntMemberIfNot(w, exact, "pitchAndFamily", f.lfPitchAndFamily, b.lfPitchAndFamily);
  IntMember(w, "pointSize", s.pointSize);
  IntMemberIfNot(w, exact, "quality", f.lfQuality, b.lfQuality);
  IntMember(w, "show", s.show);
  IntMemberIfNot(w, exact, "strikeOut", f.lfStrikeOut, b.lfStrikeOut);
  IntMember(w, "underline", f.lfUnderline);
  IntMember(w, "vAlign", s.vAlign);
  IntMember(w, "weight", f.lfWeight);
  IntMemberIfNot(w, exact, "width", f.lfWidth, b.lfWidth);
  w.EndObject();
}

// `isDefault` for the default object, whose next field is written as it
// lies (a chain's are positions in the file).
void WriteObject(JsonWriter& w, const ObjectRecord& o, const TextStyle& styleBase, bool exact, bool isDefault) {
  w.BeginObject();
  RectMember(w, "extentRect", o.extentRect);
  IntMember(w, "kind", o.kind);
  Text(w, "linkFile", o.linkFile);
  TailMember(w, exact, "linkFile", o.linkFile);
  Text(w, "name", o.name);
  TailMember(w, exact, "name", o.name);
  if (isDefault) IntMemberIfNot(w, exact, "next", o.next, 0);
  IntMember(w, "number", o.number);
  Text(w, "pictureFile", o.pictureFile);
  TailMember(w, exact, "pictureFile", o.pictureFile);
  RectMember(w, "pictureRect", o.pictureRect);
  Text(w, "spare", o.spare);
  TailMember(w, exact, "spare", o.spare);
  w.Key("style");
  WriteStyle(w, o.style, styleBase, exact);
  Text(w, "text", o.text);
  TailMember(w, exact, "text", o.text);
  w.EndObject();
}

void WriteConnector(JsonWriter& w, const ConnectorEntry& c, bool exact) {
  w.BeginObject();
  Text(w, "bitmapFile", c.bitmapFile);
  TailMember(w, exact, "bitmapFile", c.bitmapFile);
  Text(w, "category", c.category);
  TailMember(w, exact, "category", c.category);
  IntMember(w, "height", c.height);
  Text(w, "name", c.name);
  TailMember(w, exact, "name", c.name);
  IntMember(w, "width", c.width);
  w.EndObject();
}

// Each vertex becomes an inner array of x and y, in the order the route runs through them.
void WriteRoute(JsonWriter& w, const DrawnRoute* route) {
  if (!route) {
    w.Null();
    return;
  }
  w.BeginObject();
  w.Key("name");
  w.Ascii(route->name);
  w.Key("points");
  w.BeginArray();
  for (const auto& [x, y] : route->points) {
    w.BeginArray();
    w.Int(x);
    w.Int(y);
    w.EndArray();
  }
  w.EndArray();
  w.EndObject();
}

// `route` is written only with `withRoute` (null when there is none).
// `isDefault` for the default connection, whose handle fields are written
// as they lie (a chain's are derived from its ends in the file).
void WriteConnection(JsonWriter& w, const ConnectionRecord& c, int from, int to, bool withRoute,
                     const DrawnRoute* route, const TextStyle& styleBase, bool exact, bool isDefault) {
  w.BeginObject();
  IntMemberIfNot(w, exact, "byte302", c.byte302, 0);
  Text(w, "caption", c.caption);
  TailMember(w, exact, "caption", c.caption);
  IntMember(w, "color", c.color);
  IntMember(w, "direct", c.direct);
  RectMember(w, "drawnBox", c.drawnBox);
  IntMember(w, "extend", c.extend);
  IntMember(w, "from", from);
  w.Key("fromConnector");
  WriteConnector(w, c.fromConnector, exact);
  IntMember(w, "fromEdge", c.fromEdge);
  IntMember(w, "fromNumber", c.fromNumber);
  if (isDefault) IntMemberIfNot(w, exact, "fromObject", c.fromObject, 0);
  IntMember(w, "fromPoint", c.fromPoint);
  IntMember(w, "lineStyle", c.lineStyle);
  if (isDefault) IntMemberIfNot(w, exact, "next", c.next, 0);
  if (exact) HexMember(w, "reserved", c.reserved, sizeof c.reserved);
  IntMember(w, "rounding", c.rounding);
  if (withRoute) {
    w.Key("route");
    WriteRoute(w, route);
  }
  IntMember(w, "routing", c.routing);
  w.Key("style");
  WriteStyle(w, c.style, styleBase, exact);
  IntMember(w, "thickness", c.thickness);
  IntMember(w, "to", to);
  w.Key("toConnector");
  WriteConnector(w, c.toConnector, exact);
  IntMember(w, "toEdge", c.toEdge);
  IntMember(w, "toNumber", c.toNumber);
  if (isDefault) IntMemberIfNot(w, exact, "toObject", c.toObject, 0);
  IntMember(w, "toPoint", c.toPoint);
  RectMember(w, "workBox", c.workBox);
  w.EndObject();
}

void WriteShape(JsonWriter& w, const ShapeRecord& s, bool exact, bool isDefault) {
  w.BeginObject();
  IntMember(w, "angle", s.angle);
  IntMember(w, "corners", s.corners);
  IntMember(w, "frameLines", s.frameLines);
  IntMember(w, "innerStyle", s.innerStyle);
  IntMember(w, "innerWidth", s.innerWidth);
  if (isDefault) IntMemberIfNot(w, exact, "next", s.next, 0);
  IntMember(w, "outerStyle", s.outerStyle);
  IntMember(w, "outerWidth", s.outerWidth);
  RectMember(w, "rect", s.rect);
  IntMember(w, "shapeKind", s.shapeKind);
  w.EndObject();
}

void WritePage(JsonWriter& w, const PageDefinition& p, const TextStyle& styleBase, bool exact) {
  w.BeginObject();
  IntMember(w, "copies", p.copies);
  IntMember(w, "height", p.height);
  IntMember(w, "layout", p.layout);
  // Whether the diagram is protected; the password itself never leaves the
  // file (nor do the words after its end, which may hold a former one).
  w.Key("password");
  w.Bool(HasPassword(p));
  if (exact) HexMember(w, "reserved", p.reserved, sizeof p.reserved);
  w.Key("style");
  WriteStyle(w, p.style, styleBase, exact);
  Text(w, "text", p.text);
  RectMember(w, "textRect", p.textRect);
  TailMember(w, exact, "text", p.text);
  Text(w, "version", p.version);
  TailMember(w, exact, "version", p.version);
  IntMember(w, "width", p.width);
  w.EndObject();
}

void WriteDefaults(JsonWriter& w, const DefaultDefinition& d, bool exact) {
  w.BeginObject();
  IntMember(w, "arrowSize", d.nArrowSize);
  Text(w, "category", d.category);
  TailMember(w, exact, "category", d.category);
  w.Key("connection");
  WriteConnection(w, d.connection, 0, 0, false, nullptr, ZeroRecord<TextStyle>(), exact, true);
  w.Key("object");
  WriteObject(w, d.object, d.style, exact, true);
  IntMember(w, "objectSize", d.nObjectSize);
  w.Key("options");
  w.BeginObject();
  IntMember(w, "allowOverlap", d.bAllowOverlap);
  IntMember(w, "lockPosition", d.bLockPosition);
  IntMember(w, "showConnection", d.bShowConnection);
  IntMember(w, "transparentText", d.bTransparentText);
  IntMember(w, "useDefaultConnection", d.bUseDefaultConnection);
  IntMember(w, "useDefaultObject", d.bUseDefaultObject);
  IntMember(w, "useDefaultShape", d.bUseDefaultShape);
  w.EndObject();
  w.Key("shape");
  WriteShape(w, d.shape, exact, true);
  w.Key("style");
  WriteStyle(w, d.style, JsonStartStyle(), exact);
  w.EndObject();
}

void WriteDiagram(JsonWriter& w, const Editor& ed, const DrawnRoutes* routes, DumpForm form) {
  const bool exact = form == DumpForm::Exact;
  const Store& s = ed.doc.store;
  const DefaultDefinition& d = ed.doc.DefaultDef;
  // Connections name their ends by the objects' places in the chain.
  std::unordered_map<Handle, int> position;
  int count = 0;
  for (Handle h : s.Handles(ChainKind::Objects)) position[h] = ++count;
  auto placeOf = [&position](Handle h) {
    auto it = position.find(h);
    return it != position.end() ? it->second : 0;
  };

  w.BeginObject();
  w.Key("connections");
  w.BeginArray();
  for (Handle h : s.Handles(ChainKind::Connections)) {
    const ConnectionRecord& c = *s.Connection(h);
    const DrawnRoute* route = nullptr;
    if (routes) {
      auto found = routes->find(h);
      if (found != routes->end()) route = &found->second;
    }
    WriteConnection(w, c, placeOf(c.fromObject), placeOf(c.toObject), routes != nullptr, route, d.style, exact,
                    false);
  }
  w.EndArray();
  w.Key("defaults");
  WriteDefaults(w, d, exact);
  w.Key("objects");
  w.BeginArray();
  for (Handle h : s.Handles(ChainKind::Objects)) WriteObject(w, *s.Object(h), ObjectStyleBase(d), exact, false);
  w.EndArray();
  w.Key("page");
  WritePage(w, ed.doc.PageDef, d.style, exact);
  w.Key("shapes");
  w.BeginArray();
  for (Handle h : s.Handles(ChainKind::Shapes)) WriteShape(w, *s.Shape(h), exact, false);
  w.EndArray();
  w.EndObject();
  w.Finish();
}

}  // namespace

TextStyle JsonStartStyle() { return StartTextStyle(FontTable{}); }

const TextStyle& ObjectStyleBase(const DefaultDefinition& d) {
  return d.bUseDefaultObject ? d.object.style : d.style;
}

bool DrawRoutes(Editor& ed, DrawnRoutes* routes) {
  routes->clear();
  bool drawn = false;
  if (CreatePageBitmap(ed)) {
    auto previous = std::move(ed.connDraw.onRouted);
    ed.connDraw.onRouted = [routes](Handle h, const RoutePlan* plan) {
      if (!plan) {
        routes->erase(h);
        return;
      }
      DrawnRoute& r = (*routes)[h];
      r.name = plan->direct ? std::string("direct-") + RouteName(plan->kind) : RouteName(plan->kind);
      r.points.clear();
      for (int i = 0; i < plan->count; ++i) r.points.emplace_back(plan->p[i].x, plan->p[i].y);
    };
    // Only the routes and the boxes the drawing measures are wanted: the
    // page is drawn under an empty clip, which sets no pixel.
    // At 100 %, whatever the view.
    Dc& dc = ed.page->dc();
    DrawContext page(ed, dc, DrawPurpose::Page);
    MapPage(dc, dc.GetDeviceCaps(LOGPIXELSX), 100);
    dc.SaveDC();
    dc.IntersectClipRect(0, 0, 0, 0);
    RedrawDiagram(page, 1);
    dc.RestoreDC(-1);
    ed.connDraw.onRouted = std::move(previous);
    drawn = true;
  }
  return drawn;
}

std::string DiagramJson(const Editor& ed, const DrawnRoutes* routes, DumpForm form) {
  std::string text;
  JsonWriter w(&text);
  WriteDiagram(w, ed, routes, form);
  return text;
}

bool WriteDiagramJson(const Editor& ed, const DrawnRoutes* routes, std::FILE* out, DumpForm form) {
  JsonWriter w(out);
  WriteDiagram(w, ed, routes, form);
  return !w.Failed();
}

}  // namespace orv
