#include "app/dumpjson.h"

#include <array>
#include <charconv>
#include <string_view>

#include "connections/route.h"
#include "diagram/definitions.h"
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
    if (pendingValue_) {
      pendingValue_ = false;
      return;
    }
    Separate();
  }
  void Separate() {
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
    if (depth_ == static_cast<int>(first_.size())) first_.push_back(true);
    first_[depth_++] = true;
  }
  void Close(char c) {
    std::string& b = Out();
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

template <std::size_t N>
void Text(JsonWriter& w, std::string_view key, const char (&field)[N]) {
  w.Key(key);
  w.Text(field, N);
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

void WriteStyle(JsonWriter& w, const TextStyle& s) {
  w.BeginObject();
  IntMember(w, "autoBreak", s.autoBreak);
  Text(w, "delimiter", s.delimiter);
  Text(w, "faceName", s.font.lfFaceName);
  IntMember(w, "hAlign", s.hAlign);
  IntMember(w, "height", s.font.lfHeight);
  IntMember(w, "italic", s.font.lfItalic);
  IntMember(w, "lineCount", s.lineCount);
  IntMember(w, "pointSize", s.pointSize);
  IntMember(w, "show", s.show);
  IntMember(w, "underline", s.font.lfUnderline);
  IntMember(w, "vAlign", s.vAlign);
  IntMember(w, "weight", s.font.lfWeight);
  w.EndObject();
}

void WriteObject(JsonWriter& w, const ObjectRecord& o) {
  w.BeginObject();
  RectMember(w, "extentRect", o.extentRect);
  IntMember(w, "kind", o.kind);
  Text(w, "linkFile", o.linkFile);
  Text(w, "name", o.name);
  IntMember(w, "number", o.number);
  Text(w, "pictureFile", o.pictureFile);
  RectMember(w, "pictureRect", o.pictureRect);
  Text(w, "spare", o.spare);
  w.Key("style");
  WriteStyle(w, o.style);
  Text(w, "text", o.text);
  w.EndObject();
}

void WriteConnector(JsonWriter& w, const ConnectorEntry& c) {
  w.BeginObject();
  Text(w, "bitmapFile", c.bitmapFile);
  Text(w, "category", c.category);
  IntMember(w, "height", c.height);
  Text(w, "name", c.name);
  IntMember(w, "width", c.width);
  w.EndObject();
}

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
void WriteConnection(JsonWriter& w, const ConnectionRecord& c, int from, int to, bool withRoute,
                     const DrawnRoute* route) {
  w.BeginObject();
  Text(w, "caption", c.caption);
  IntMember(w, "color", c.color);
  IntMember(w, "direct", c.direct);
  RectMember(w, "drawnBox", c.drawnBox);
  IntMember(w, "extend", c.extend);
  IntMember(w, "from", from);
  w.Key("fromConnector");
  WriteConnector(w, c.fromConnector);
  IntMember(w, "fromEdge", c.fromEdge);
  IntMember(w, "fromNumber", c.fromNumber);
  IntMember(w, "fromPoint", c.fromPoint);
  IntMember(w, "lineStyle", c.lineStyle);
  IntMember(w, "rounding", c.rounding);
  if (withRoute) {
    w.Key("route");
    WriteRoute(w, route);
  }
  IntMember(w, "routing", c.routing);
  w.Key("style");
  WriteStyle(w, c.style);
  IntMember(w, "thickness", c.thickness);
  IntMember(w, "to", to);
  w.Key("toConnector");
  WriteConnector(w, c.toConnector);
  IntMember(w, "toEdge", c.toEdge);
  IntMember(w, "toNumber", c.toNumber);
  IntMember(w, "toPoint", c.toPoint);
  RectMember(w, "workBox", c.workBox);
  w.EndObject();
}

void WriteShape(JsonWriter& w, const ShapeRecord& s) {
  w.BeginObject();
  IntMember(w, "angle", s.angle);
  IntMember(w, "corners", s.corners);
  IntMember(w, "frameLines", s.frameLines);
  IntMember(w, "innerStyle", s.innerStyle);
  IntMember(w, "innerWidth", s.innerWidth);
  IntMember(w, "outerStyle", s.outerStyle);
  IntMember(w, "outerWidth", s.outerWidth);
  RectMember(w, "rect", s.rect);
  IntMember(w, "shapeKind", s.shapeKind);
  w.EndObject();
}

void WritePage(JsonWriter& w, const PageDefinition& p) {
  w.BeginObject();
  IntMember(w, "copies", p.copies);
  IntMember(w, "height", p.height);
  IntMember(w, "layout", p.layout);
  // Whether the diagram is protected; the password itself never leaves the
  // file.
  w.Key("password");
  w.Bool(HasPassword(p));
  w.Key("style");
  WriteStyle(w, p.style);
  Text(w, "text", p.text);
  RectMember(w, "textRect", p.textRect);
  Text(w, "version", p.version);
  IntMember(w, "width", p.width);
  w.EndObject();
}

void WriteDefaults(JsonWriter& w, const DefaultDefinition& d) {
  w.BeginObject();
  IntMember(w, "arrowSize", d.nArrowSize);
  Text(w, "category", d.category);
  w.Key("connection");
  WriteConnection(w, d.connection, 0, 0, false, nullptr);
  w.Key("object");
  WriteObject(w, d.object);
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
  WriteShape(w, d.shape);
  w.Key("style");
  WriteStyle(w, d.style);
  w.EndObject();
}

void WriteDiagram(JsonWriter& w, const Editor& ed, const DrawnRoutes* routes) {
  const Store& s = ed.store;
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
    WriteConnection(w, c, placeOf(c.fromObject), placeOf(c.toObject), routes != nullptr, route);
  }
  w.EndArray();
  w.Key("defaults");
  WriteDefaults(w, ed.DefaultDef);
  w.Key("objects");
  w.BeginArray();
  for (Handle h : s.Handles(ChainKind::Objects)) WriteObject(w, *s.Object(h));
  w.EndArray();
  w.Key("page");
  WritePage(w, ed.PageDef);
  w.Key("shapes");
  w.BeginArray();
  for (Handle h : s.Handles(ChainKind::Shapes)) WriteShape(w, *s.Shape(h));
  w.EndArray();
  w.EndObject();
  w.Finish();
}

}  // namespace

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

std::string DiagramJson(const Editor& ed, const DrawnRoutes* routes) {
  std::string text;
  JsonWriter w(&text);
  WriteDiagram(w, ed, routes);
  return text;
}

bool WriteDiagramJson(const Editor& ed, const DrawnRoutes* routes, std::FILE* out) {
  JsonWriter w(out);
  WriteDiagram(w, ed, routes);
  return !w.Failed();
}

}  // namespace orv
