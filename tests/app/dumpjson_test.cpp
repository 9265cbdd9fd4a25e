// The JSON of `orvan dump` is written as it is made; its bytes are those of
// Qt's indented document of the same values (members in the order of their
// names), checked here against QJsonDocument itself on diagrams with every
// character a record can hold, empty chains, unlinked ends and routes.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cstdio>
#include <string>
#include <unordered_map>

#include "app/dumpjson.h"
#include "diagram/definitions.h"
#include "editor/editor.h"
#include "platform/ansi.h"
#include "support/testing.h"

namespace orv {
namespace {

// The document as QJsonDocument writes it from QJsonObject values.
QJsonArray RectJson(const Rect16& r) { return QJsonArray{r.left, r.top, r.right, r.bottom}; }

// Taking the field as a reference to an array, not a pointer, hands FieldText the whole array with
// its size N. A plain char pointer does not bind here.
template <std::size_t N>
QString Text(const char (&field)[N]) {
  return AnsiToQString(FieldText(field));
}

// The members may be listed in any order, here and in the helpers below, because QJsonObject sorts
// its keys itself.
QJsonObject StyleJson(const TextStyle& s) {
  return QJsonObject{
      {"faceName", Text(s.font.lfFaceName)},
      {"height", s.font.lfHeight},
      {"weight", s.font.lfWeight},
      {"italic", s.font.lfItalic},
      {"underline", s.font.lfUnderline},
      {"pointSize", s.pointSize},
      {"hAlign", s.hAlign},
      {"vAlign", s.vAlign},
      {"lineCount", s.lineCount},
      {"show", s.show},
      {"autoBreak", s.autoBreak},
      {"delimiter", Text(s.delimiter)},
  };
}

QJsonObject ObjectJson(const ObjectRecord& o) {
  return QJsonObject{
      {"number", o.number},
      {"kind", o.kind},
      {"name", Text(o.name)},
      {"text", Text(o.text)},
      {"linkFile", Text(o.linkFile)},
      {"spare", Text(o.spare)},
      {"pictureFile", Text(o.pictureFile)},
      {"pictureRect", RectJson(o.pictureRect)},
      {"extentRect", RectJson(o.extentRect)},
      {"style", StyleJson(o.style)},
  };
}

QJsonObject ConnectorJson(const ConnectorEntry& c) {
  return QJsonObject{
      {"name", Text(c.name)},
      {"bitmapFile", Text(c.bitmapFile)},
      {"width", c.width},
      {"height", c.height},
      {"category", Text(c.category)},
  };
}

// Three outcomes must stay apart: a null pointer gives JSON null, a route without points gives an
// object whose "points" is an empty array, and a full one gives pairs, as in [[0, 0], [-15,
// 30000]].
QJsonValue RouteJson(const DrawnRoute* route) {
  if (!route) return QJsonValue(QJsonValue::Null);
  QJsonArray points;
  for (const auto& [x, y] : route->points) points.append(QJsonArray{x, y});
  return QJsonObject{{"name", QString::fromStdString(route->name)}, {"points", points}};
}

// The record holds only handles for its ends, so the caller works out from and to: 1-based
// positions in the objects array, with 0 for no object. The record's own fromNumber and toNumber
// are written beside them unchanged.
QJsonObject ConnectionJson(const ConnectionRecord& c, int from, int to) {
  return QJsonObject{
      {"from", from},
      {"to", to},
      {"fromNumber", c.fromNumber},
      {"toNumber", c.toNumber},
      {"routing", c.routing},
      {"lineStyle", c.lineStyle},
      {"thickness", c.thickness},
      {"color", c.color},
      {"fromPoint", c.fromPoint},
      {"fromEdge", c.fromEdge},
      {"fromConnector", ConnectorJson(c.fromConnector)},
      {"toPoint", c.toPoint},
      {"toEdge", c.toEdge},
      {"toConnector", ConnectorJson(c.toConnector)},
      {"extend", c.extend},
      {"rounding", c.rounding},
      {"direct", c.direct},
      {"caption", Text(c.caption)},
      {"workBox", RectJson(c.workBox)},
      {"drawnBox", RectJson(c.drawnBox)},
      {"style", StyleJson(c.style)},
  };
}

QJsonObject ShapeJson(const ShapeRecord& s) {
  return QJsonObject{
      {"shapeKind", s.shapeKind},
      {"innerStyle", s.innerStyle},
      {"innerWidth", s.innerWidth},
      {"outerStyle", s.outerStyle},
      {"outerWidth", s.outerWidth},
      {"frameLines", s.frameLines},
      {"angle", s.angle},
      {"corners", s.corners},
      {"rect", RectJson(s.rect)},
  };
}

QJsonObject PageJson(const PageDefinition& p) {
  return QJsonObject{
      {"version", Text(p.version)},
      {"text", Text(p.text)},
      {"layout", p.layout},
      {"width", p.width},
      {"height", p.height},
      {"copies", p.copies},
      {"textRect", RectJson(p.textRect)},
      // Whether the diagram is protected; the password itself never leaves
      // the file.
      {"password", HasPassword(p)},
      {"style", StyleJson(p.style)},
  };
}

// The default connection belongs to no chain, so its ends are given as 0 and 0. It also gets no
// "route" member, since only QtDocument adds one, to the connections of the chain.
QJsonObject DefaultsJson(const DefaultDefinition& d) {
  return QJsonObject{
      {"connection", ConnectionJson(d.connection, 0, 0)},
      {"object", ObjectJson(d.object)},
      {"objectSize", d.nObjectSize},
      {"arrowSize", d.nArrowSize},
      {"options",
       QJsonObject{
           {"useDefaultConnection", d.bUseDefaultConnection},
           {"useDefaultShape", d.bUseDefaultShape},
           {"useDefaultObject", d.bUseDefaultObject},
           {"transparentText", d.bTransparentText},
           {"lockPosition", d.bLockPosition},
           {"allowOverlap", d.bAllowOverlap},
           {"showConnection", d.bShowConnection},
       }},
      {"style", StyleJson(d.style)},
      {"shape", ShapeJson(d.shape)},
      {"category", Text(d.category)},
  };
}

// Objects must be walked before connections, because the connections look up their ends in the
// positions collected from the objects.
QJsonObject QtDocument(const Editor& ed, const DrawnRoutes* routes) {
  const Store& s = ed.doc.store;
  std::unordered_map<Handle, int> position;
  QJsonArray objects;
  for (Handle h : s.Handles(ChainKind::Objects)) {
    // Taken before the append, so the first object gets 0 + 1 = 1 and 0 stays free to mean no
    // object.
    position[h] = static_cast<int>(objects.size()) + 1;
    objects.append(ObjectJson(*s.Object(h)));
  }
  QJsonArray connections;
  for (Handle h : s.Handles(ChainKind::Connections)) {
    const ConnectionRecord& c = *s.Connection(h);
    // A handle outside the objects chain is not found and becomes 0 below, as for the last
    // connection of the test, whose toObject is Handle(0).
    auto from = position.find(c.fromObject);
    auto to = position.find(c.toObject);
    QJsonObject conn = ConnectionJson(c, from != position.end() ? from->second : 0,
                                      to != position.end() ? to->second : 0);
    // A null table leaves the "route" member out altogether; a table without this connection's
    // handle gives "route": null. In the last case of the test, the first and fourth connections
    // get null and the two between them get objects.
    if (routes) {
      auto found = routes->find(h);
      conn.insert("route", RouteJson(found != routes->end() ? &found->second : nullptr));
    }
    // The array stores a copy of the value, so the route has to be inserted before this.
    connections.append(conn);
  }
  QJsonArray shapes;
  for (Handle h : s.Handles(ChainKind::Shapes)) shapes.append(ShapeJson(*s.Shape(h)));
  return QJsonObject{
      {"page", PageJson(ed.doc.PageDef)},
      {"defaults", DefaultsJson(ed.doc.DefaultDef)},
      {"objects", objects},
      {"connections", connections},
      {"shapes", shapes},
  };
}

std::string QtText(const Editor& ed, const DrawnRoutes* routes) {
  return QJsonDocument(QtDocument(ed, routes)).toJson(QJsonDocument::Indented).toStdString();
}

// Runs the FILE* writer on a temporary file, which is removed when closed, and returns the bytes
// it wrote.
std::string Streamed(const Editor& ed, const DrawnRoutes* routes) {
  std::FILE* f = std::tmpfile();
  EXPECT_TRUE(WriteDiagramJson(ed, routes, f));
  // The position after writing is the length of the text, so it must be read before the rewind.
  std::string text(static_cast<std::size_t>(std::ftell(f)), '\0');
  // C requires repositioning or a flush between writing and reading on the same stream, besides
  // the need to start from the first byte.
  std::rewind(f);
  EXPECT_EQ(std::fread(text.data(), 1, text.size(), f), text.size());
  std::fclose(f);
  return text;
}

// Every byte from 1 to 255 in some text field, a few to a field.
void FillTexts(Editor& ed) {
  // Shared by all the fill calls through the lambda's reference, so each field goes on where the
  // previous one stopped.
  int next = 1;
  auto fill = [&next](char* field, std::size_t size) {
    std::size_t i = 0;
    // One place is kept for the terminator: the first call, with size 8, writes bytes 1 to 7 and
    // ends the field at index 7. Once next reaches 256 nothing is written and the field becomes
    // empty.
    for (; i + 1 < size && next < 256; ++i) field[i] = static_cast<char>(next++);
    field[i] = '\0';
  };
  for (int k = 0; k < 6 && next < 256; ++k) {
    ObjectRecord o = ed.doc.DefaultDef.object;
    fill(o.name, 8);
    fill(o.text, sizeof o.text);
    fill(o.style.font.lfFaceName, 9);
    fill(o.style.delimiter, sizeof o.style.delimiter);
    // Covers the limits of a signed 16-bit coordinate and both signs: k = 0 gives 0, 32767,
    // -32768, 0 and k = 1 gives -1, 32766, -32768, 100.
    o.pictureRect = Rect16{i16(-k), i16(32767 - k), -32768, i16(k * 100)};
    ed.doc.store.AppendNew(o);
  }
  // Takes up to 19 bytes that the objects left over, or is emptied if they used them all.
  fill(ed.doc.PageDef.text, 20);
}

TEST(DumpJson, TheStreamedTextIsQtsIndentedDocument) {
  struct Case {
    const char* what;
    // A plain function pointer, so the lambdas in the table cannot capture anything.
    void (*build)(Editor& ed, DrawnRoutes& routes);
    bool withRoutes;
  } cases[] = {
      {"an empty diagram", [](Editor&, DrawnRoutes&) {}, false},
      {"an empty diagram with routes", [](Editor&, DrawnRoutes&) {}, true},
      {"every character", [](Editor& ed, DrawnRoutes&) { FillTexts(ed); }, false},
      {"records of each kind with routes",
       [](Editor& ed, DrawnRoutes& routes) {
         FillTexts(ed);
         EncodePassword(ed.doc.PageDef, "KEY");
         // The texts fill only the first objects; the connections need four.
         std::vector<Handle> objects = ed.doc.store.Handles(ChainKind::Objects);
         while (objects.size() < 4) objects.push_back(ed.doc.store.AppendNew(ed.doc.DefaultDef.object));
         for (int k = 0; k < 4; ++k) {
           ConnectionRecord c = ed.doc.DefaultDef.connection;
           c.fromObject = objects[k];
           // Each connection runs from one object to the next. The test for k == 3 also keeps the
           // index within a list of just four objects.
           c.toObject = k == 3 ? Handle(0) : objects[k + 1];  // the last one unlinked
           // Alternates empty captions with ones whose quotes must be escaped; the connector name
           // below does the same for a backslash in a nested object.
           SetFieldText(c.caption, k % 2 ? "yes \"no\"" : "");
           SetFieldText(c.toConnector.name, "Arrow\\1");
           c.thickness = static_cast<i16>(k);
           c.workBox = c.drawnBox = Rect16{1, 2, 3, i16(-4 - k)};
           // The handle is the key under which QtDocument looks up the route, so the record must
           // be in the store first.
           const Handle h = ed.doc.store.AppendNew(c);
           if (k == 1) routes[h] = DrawnRoute{"direct-BT", {{0, 0}, {-15, 30000}}};
           if (k == 2) routes[h] = DrawnRoute{"RT1", {}};
         }
         for (int k = 0; k < 3; ++k) {
           ShapeRecord s = ed.doc.DefaultDef.shape;
           s.rect = Rect16{i16(k), -1, 2, 3};
           ed.doc.store.AppendNew(s);
         }
       },
       true},
  };
  for (const Case& c : cases) {
    // A new editor for each case keeps the records of one from showing up in the next.
    test::TestEditor t;
    DrawnRoutes routes;
    c.build(t.ed, routes);
    // An empty table is not the same as null: with it, connections still get a "route" member.
    const DrawnRoutes* r = c.withRoutes ? &routes : nullptr;
    const std::string expected = QtText(t.ed, r);
    EXPECT_EQ(DiagramJson(t.ed, r), expected) << c.what;
    EXPECT_EQ(Streamed(t.ed, r), expected) << c.what;
  }
}

}  // namespace
}  // namespace orv
