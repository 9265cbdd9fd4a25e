/*
 * Turns a diagram file into JSON text on standard output. RunDumpCommand reads the arguments,
 * opens the file in an editor without a window and hands that editor to DiagramJson, which passes
 * page, defaults, objects, connections and shapes to a writer that appends to one string. With
 * --routes a whole redraw comes first, and a callback in the connection drawing collects route
 * plans by connection handle. That order matters: the JSON looks routes up by handle and shows the
 * box values the drawing leaves. The functions that write a record write a bare value, so inside
 * an object the caller must write the key first.
 */
#include "shell/dump_cmd.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <unordered_map>
#include <vector>

#include "connections/route.h"
#include "diagram/definitions.h"
#include "diagram/diagramfile.h"
#include "objects/redraw.h"
#include "platform/pagesurface.h"
#include "shell/editor.h"
#include "shell/headless.h"
#include "shell/pagebitmap.h"

namespace orv {

namespace {

// A small JSON writer that keeps the order in which members are written,
// with two-space indentation.
class JsonWriter {
 public:
  // Valid JSON only once each Begin has had its End, since nothing here closes containers by
  // itself.
  std::string out;

  void BeginObject() { Open('{'); }
  void EndObject() { Close('}'); }
  void BeginArray() { Open('['); }
  void EndArray() { Close(']'); }

  // Places the comma and the indentation for the whole member, so the value that follows must not
  // add its own; afterKey_ carries that to BeforeValue.
  void Key(const char* name) {
    Prefix();
    AppendString(name, std::strlen(name));
    out += ": ";
    afterKey_ = true;
  }
  void Int(long v) {
    BeforeValue();
    out += std::to_string(v);
  }
  void Null() {
    BeforeValue();
    out += "null";
  }
  // Latin-1 bytes; control and non-ASCII characters are escaped.
  void String(std::string_view s) {
    BeforeValue();
    AppendString(s.data(), s.size());
  }
  // Short arrays of numbers stay on one line.
  void IntArray(std::initializer_list<long> values) {
    // Does not go through Open and Close, so the nesting depth stays as it was and the numbers get
    // no lines of their own. An empty list gives "[]".
    BeforeValue();
    out += '[';
    bool first = true;
    for (long v : values) {
      if (!first) out += ", ";
      out += std::to_string(v);
      first = false;
    }
    out += ']';
  }

 private:
  void Open(char c) {
    // Must come before the push: the comma and indentation belong to the enclosing container, not
    // to the one being opened.
    BeforeValue();
    out += c;
    empty_.push_back(true);
  }
  // Needs an open container, as back() and pop_back() on an empty vector are undefined. Popping
  // first puts the bracket at the parent's depth: with two containers open, one is left and the
  // bracket is indented by two spaces. A container without members stays "{}" or "[]" on one line.
  void Close(char c) {
    bool empty = empty_.back();
    empty_.pop_back();
    if (!empty) {
      out += '\n';
      out.append(2 * empty_.size(), ' ');
    }
    out += c;
  }
  // Before a member or an element: a comma after the previous one, then a
  // new indented line.
  void Prefix() {
    // The outermost value has no container around it, so the text starts directly with its
    // bracket, without a blank line.
    if (empty_.empty()) return;
    if (!empty_.back()) out += ',';
    empty_.back() = false;
    out += '\n';
    out.append(2 * empty_.size(), ' ');
  }
  void BeforeValue() {
    // A value after a key uses up the flag and stays on the key's line; an array element has no
    // key and starts its own line.
    if (afterKey_)
      afterKey_ = false;
    else
      Prefix();
  }
  void AppendString(const char* s, std::size_t n) {
    out += '"';
    for (std::size_t i = 0; i < n; ++i) {
      // As a signed char, byte 0xE9 would be negative and print as ffffffe9 instead of 00e9.
      unsigned char c = static_cast<unsigned char>(s[i]);
      switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
          if (c < 0x20 || c >= 0x7F) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04x", c);
            out += buf;
          } else {
            out += static_cast<char>(c);
          }
      }
    }
    out += '"';
  }

  // One entry per open container, true until its first member is written; the number of entries is
  // also the indentation depth.
  std::vector<bool> empty_;
  // True only between a key and its value.
  bool afterKey_ = false;
};

// The four numbers are edges, not a position and a size.
void WriteRect(JsonWriter& j, const char* key, const Rect16& r) {
  j.Key(key);
  j.IntArray({r.left, r.top, r.right, r.bottom});
}

void WriteInt(JsonWriter& j, const char* key, long v) {
  j.Key(key);
  j.Int(v);
}

// Takes the array by reference, so the field's size stays part of its type when FieldText gets it,
// and a plain char pointer does not compile here.
template <std::size_t N>
void WriteText(JsonWriter& j, const char* key, const char (&field)[N]) {
  j.Key(key);
  j.String(FieldText(field));
}

void WriteStyle(JsonWriter& j, const TextStyle& s) {
  j.BeginObject();
  WriteText(j, "faceName", s.font.lfFaceName);
  WriteInt(j, "height", s.font.lfHeight);
  WriteInt(j, "weight", s.font.lfWeight);
  WriteInt(j, "italic", s.font.lfItalic);
  WriteInt(j, "underline", s.font.lfUnderline);
  WriteInt(j, "pointSize", s.pointSize);
  WriteInt(j, "hAlign", s.hAlign);
  WriteInt(j, "vAlign", s.vAlign);
  WriteInt(j, "lineCount", s.lineCount);
  WriteInt(j, "show", s.show);
  WriteInt(j, "autoBreak", s.autoBreak);
  WriteText(j, "delimiter", s.delimiter);
  j.EndObject();
}

void WriteObject(JsonWriter& j, const ObjectRecord& o) {
  j.BeginObject();
  WriteInt(j, "number", o.number);
  WriteInt(j, "kind", o.kind);
  WriteText(j, "name", o.name);
  WriteText(j, "text", o.text);
  WriteText(j, "linkFile", o.linkFile);
  WriteText(j, "spare", o.spare);
  WriteText(j, "pictureFile", o.pictureFile);
  WriteRect(j, "pictureRect", o.pictureRect);
  WriteRect(j, "extentRect", o.extentRect);
  j.Key("style");
  WriteStyle(j, o.style);
  j.EndObject();
}

void WriteConnector(JsonWriter& j, const ConnectorEntry& c) {
  j.BeginObject();
  WriteText(j, "name", c.name);
  WriteText(j, "bitmapFile", c.bitmapFile);
  WriteInt(j, "width", c.width);
  WriteInt(j, "height", c.height);
  WriteText(j, "category", c.category);
  j.EndObject();
}

// Writes its own key, unlike the record writers, so a connection without a route still shows the
// member, as null.
void WriteRoute(JsonWriter& j, const DrawnRoute* route) {
  j.Key("route");
  if (!route) {
    j.Null();
    return;
  }
  j.BeginObject();
  j.Key("name");
  j.String(route->name);
  j.Key("points");
  j.BeginArray();
  for (const auto& [x, y] : route->points) j.IntArray({x, y});
  j.EndArray();
  j.EndObject();
}

// `from` and `to` are places in the written objects array, counted from 1, with 0 for no object;
// fromNumber and toNumber come from the record itself. Without `routes` the member "route" is left
// out, while a handle missing from `routes` gives null.
void WriteConnection(JsonWriter& j, const ConnectionRecord& c, int from, int to,
                     const DrawnRoutes* routes = nullptr, Handle handle = 0) {
  j.BeginObject();
  WriteInt(j, "from", from);
  WriteInt(j, "to", to);
  WriteInt(j, "fromNumber", c.fromNumber);
  WriteInt(j, "toNumber", c.toNumber);
  WriteInt(j, "routing", c.routing);
  WriteInt(j, "lineStyle", c.lineStyle);
  WriteInt(j, "thickness", c.thickness);
  WriteInt(j, "color", c.color);
  WriteInt(j, "fromPoint", c.fromPoint);
  WriteInt(j, "fromEdge", c.fromEdge);
  j.Key("fromConnector");
  WriteConnector(j, c.fromConnector);
  WriteInt(j, "toPoint", c.toPoint);
  WriteInt(j, "toEdge", c.toEdge);
  j.Key("toConnector");
  WriteConnector(j, c.toConnector);
  WriteInt(j, "extend", c.extend);
  WriteInt(j, "rounding", c.rounding);
  WriteInt(j, "direct", c.direct);
  WriteText(j, "caption", c.caption);
  WriteRect(j, "workBox", c.workBox);
  WriteRect(j, "drawnBox", c.drawnBox);
  j.Key("style");
  WriteStyle(j, c.style);
  if (routes) {
    auto found = routes->find(handle);
    WriteRoute(j, found != routes->end() ? &found->second : nullptr);
  }
  j.EndObject();
}

void WriteShape(JsonWriter& j, const ShapeRecord& s) {
  j.BeginObject();
  WriteInt(j, "shapeKind", s.shapeKind);
  WriteInt(j, "innerStyle", s.innerStyle);
  WriteInt(j, "innerWidth", s.innerWidth);
  WriteInt(j, "outerStyle", s.outerStyle);
  WriteInt(j, "outerWidth", s.outerWidth);
  WriteInt(j, "frameLines", s.frameLines);
  WriteInt(j, "angle", s.angle);
  WriteInt(j, "corners", s.corners);
  WriteRect(j, "rect", s.rect);
  j.EndObject();
}

void WritePage(JsonWriter& j, const PageDefinition& p) {
  j.BeginObject();
  WriteText(j, "version", p.version);
  WriteText(j, "text", p.text);
  WriteInt(j, "layout", p.layout);
  WriteInt(j, "width", p.width);
  WriteInt(j, "height", p.height);
  WriteInt(j, "copies", p.copies);
  WriteRect(j, "textRect", p.textRect);
  j.Key("password");
  // Null marks a page without a password, so a reader need not compare strings.
  if (HasPassword(p))
    j.String(DecodePassword(p));
  else
    j.Null();
  j.Key("style");
  WriteStyle(j, p.style);
  j.EndObject();
}

void WriteDefaults(JsonWriter& j, const DefaultDefinition& d) {
  j.BeginObject();
  j.Key("connection");
  // The default connection joins no objects, hence 0 for both ends, and it is never drawn, hence
  // no routes.
  WriteConnection(j, d.connection, 0, 0);
  j.Key("object");
  WriteObject(j, d.object);
  WriteInt(j, "objectSize", d.nObjectSize);
  WriteInt(j, "arrowSize", d.nArrowSize);
  j.Key("options");
  j.BeginObject();
  WriteInt(j, "useDefaultConnection", d.bUseDefaultConnection);
  WriteInt(j, "useDefaultShape", d.bUseDefaultShape);
  WriteInt(j, "useDefaultObject", d.bUseDefaultObject);
  WriteInt(j, "transparentText", d.bTransparentText);
  WriteInt(j, "lockPosition", d.bLockPosition);
  WriteInt(j, "allowOverlap", d.bAllowOverlap);
  WriteInt(j, "showConnection", d.bShowConnection);
  j.EndObject();
  j.Key("style");
  WriteStyle(j, d.style);
  j.Key("shape");
  WriteShape(j, d.shape);
  WriteText(j, "category", d.category);
  j.EndObject();
}

}  // namespace

bool DrawRoutes(Editor& ed, DrawnRoutes* routes) {
  routes->clear();
  // The copy serves to put back the four fields changed below; other view fields keep what the
  // bitmap and the drawing make of them.
  const ViewState view = ed.view;
  ed.view.nViewMode = 0;
  ed.view.nScrollX = ed.view.nScrollY = 0;
  ed.view.bPrinting = 0;
  bool drawn = false;
  if (CreatePageBitmap(ed)) {
    // The earlier callback is set aside and put back after the redraw. Left in place, the new one
    // would write through `routes` after the caller's map is gone.
    auto previous = std::move(ed.connDraw.onRouted);
    ed.connDraw.onRouted = [routes](Handle h, const RoutePlan* plan) {
      // A null plan removes what an earlier call stored for this handle, so the last call for a
      // connection decides.
      if (!plan) {
        routes->erase(h);
        return;
      }
      DrawnRoute& r = (*routes)[h];
      r.name = plan->direct ? std::string("direct-") + RouteName(plan->kind) : RouteName(plan->kind);
      // The entry may be left from an earlier call for the same handle; without clearing, the
      // vertices of both would run together.
      r.points.clear();
      for (int i = 0; i < plan->count; ++i) r.points.emplace_back(plan->p[i].x, plan->p[i].y);
    };
    RedrawDiagram(ed, ed.page->dc(), 1);
    ed.connDraw.onRouted = std::move(previous);
    drawn = true;
  }
  // Reached also when the bitmap could not be made, because the view was changed before the
  // attempt.
  ed.view.nViewMode = view.nViewMode;
  ed.view.nScrollX = view.nScrollX;
  ed.view.nScrollY = view.nScrollY;
  ed.view.bPrinting = view.bPrinting;
  return drawn;
}

// Objects must be written before connections: that pass fills the table from which the connections
// get their ends.
std::string DiagramJson(const Editor& ed, const DrawnRoutes* routes) {
  const Store& s = ed.store;
  JsonWriter j;
  j.BeginObject();
  j.Key("page");
  WritePage(j, ed.PageDef);
  j.Key("defaults");
  WriteDefaults(j, ed.DefaultDef);

  std::unordered_map<Handle, int> position;
  j.Key("objects");
  j.BeginArray();
  int n = 0;
  for (Handle h : s.Handles(ChainKind::Objects)) {
    // Counting from 1 leaves 0 free for "not found": a connection from the third object to a
    // handle outside the chain gets from 3 and to 0.
    position[h] = ++n;
    WriteObject(j, *s.Object(h));
  }
  j.EndArray();

  j.Key("connections");
  j.BeginArray();
  for (Handle h : s.Handles(ChainKind::Connections)) {
    const ConnectionRecord& c = *s.Connection(h);
    auto from = position.find(c.fromObject);
    auto to = position.find(c.toObject);
    WriteConnection(j, c, from != position.end() ? from->second : 0, to != position.end() ? to->second : 0,
                    routes, h);
  }
  j.EndArray();

  j.Key("shapes");
  j.BeginArray();
  for (Handle h : s.Handles(ChainKind::Shapes)) WriteShape(j, *s.Shape(h));
  j.EndArray();
  j.EndObject();
  j.out += '\n';
  return j.out;
}

// Returns 2 for wrong arguments and 1 when opening, drawing or writing fails.
int RunDumpCommand(int argc, char** argv) {
  const char* file = nullptr;
  const char* programDir = nullptr;
  bool routes = false;
  bool usage = false;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--routes") == 0) {
      routes = true;
    } else if (std::strcmp(argv[i], "--program-dir") == 0 && i + 1 < argc) {
      // Takes the next argument as it is, even one that starts with a dash. As the last argument,
      // --program-dir has no value and ends in the usage message.
      programDir = argv[++i];
    } else if (!file && argv[i][0] != '\0' && argv[i][0] != '-') {
      file = argv[i];
    } else {
      // Also reached by a second file name and by an empty argument.
      usage = true;
    }
  }
  if (usage || !file) {
    std::fprintf(stderr, "Usage: orvan dump FILE.ov1 [--routes] [--program-dir DIR]\n");
    return 2;
  }
  // Drawing needs fonts and so a GUI application, on no display.
  std::unique_ptr<QGuiApplication> app;
  // Comes before OpenHeadless, which can ask the application for the program's directory. It is
  // declared ahead of the editor, so it is destroyed after it.
  if (routes) app = StartHeadlessApplication();
  // A headless editor: no window, no font table; messages go to standard
  // error and the password is not asked for.
  Editor ed;
  if (!OpenHeadless(ed, file, programDir ? programDir : "")) return 1;
  DrawnRoutes drawn;
  if (routes && !DrawRoutes(ed, &drawn)) return 1;
  // A null pointer leaves the routes out; an empty map would instead write null for each
  // connection.
  std::string json = DiagramJson(ed, routes ? &drawn : nullptr);
  // The flush matters as much as the write: fwrite may only have filled the buffer, and a full
  // disk would otherwise go unnoticed in the exit status.
  if (std::fwrite(json.data(), 1, json.size(), stdout) != json.size() || std::fflush(stdout) != 0) return 1;
  return 0;
}

}  // namespace orv
