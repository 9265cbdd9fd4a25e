// orvan dump --routes: the route of every connection as a whole redraw at
// 100 % draws it, run as the real program without a display.
#include <gtest/gtest.h>

#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <functional>
#include <string>

#include "connections/route.h"
#include "editor/diagramio.h"
#include "editor/editor.h"
#include "support/files.h"
#include "support/diagramfixture.h"
#include "support/testing.h"

namespace orv {
namespace {

// Expected points in the form the dump writes them, [[x, y], ...].
QJsonArray Points(std::initializer_list<std::pair<int, int>> points) {
  QJsonArray a;
  for (auto [x, y] : points) a.append(QJsonArray{x, y});
  return a;
}

QJsonArray Rect(int l, int t, int r, int b) { return QJsonArray{l, t, r, b}; }

// A diagram built in an editor of the test, saved to a temporary directory and dumped by the real
// program. `t` must stay declared before `ed`, which refers into it.
struct Diagram {
  test::TestEditor t;
  Editor& ed = t.ed;
  std::string dir = test::TempDir();

  Diagram() {
    QImage box(10, 10, QImage::Format_RGB32);
    box.fill(Qt::black);
    box.save(QString::fromStdString(dir + "/box.bmp"));
  }

  Handle Object(Rect16 r) { return test::AddObject(ed, {r, "box.bmp"}); }

  // Both boxes start as 1, 2, 3, 4, values no route here gives, so a test can tell stored boxes
  // from calculated ones. `setup` runs last and may override them.
  void Connect(Handle from, Handle to, const std::function<void(ConnectionRecord&)>& setup = {}) {
    test::Connect(ed, from, to, [&](ConnectionRecord& c) {
      c.workBox = c.drawnBox = Rect16{1, 2, 3, 4};
      if (setup) setup(c);
    });
  }

  // Saves the diagram, runs the dump and returns its connections. Output that is not JSON gives an
  // empty array, which the callers' size checks catch.
  QJsonArray Dump(bool routes) {
    ed.doc.szFileName = dir + "/d.ov1";
    EXPECT_EQ(SaveDiagram(ed), 1);
    QStringList args{"dump", QString::fromStdString(ed.doc.szFileName)};
    if (routes) args << "--routes" << "--program-dir" << QString::fromStdString(dir);
    test::Outcome r = test::RunOrvan(args);
    EXPECT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_TRUE(r.err.isEmpty()) << r.err.toStdString();
    return QJsonDocument::fromJson(r.out).object()["connections"].toArray();
  }
};

TEST(DumpRoutes, EveryConnectionGetsItsDrawnRoute) {
  Diagram d;
  // Rectangles are left, top, right, bottom, with y falling down the page.
  Handle a = d.Object({0, 0, 100, -60});
  Handle b = d.Object({300, -200, 400, -260});
  Handle c = d.Object({200, -40, 300, -100});
  Handle e = d.Object({1500, -1500, 3000, -3000});
  Handle f = d.Object({4500, -4500, 6000, -6000});
  d.Connect(a, b);
  d.Connect(a, c);
  d.Connect(a, c, [](ConnectionRecord& r) { r.direct = 1; });
  d.Connect(a, c, [](ConnectionRecord& r) {
    r.routing = kRoutingCustom;
    r.fromEdge = kEdgeAuto;
    r.toEdge = kEdgeLeft;
  });
  d.Connect(a, 0, [](ConnectionRecord& r) { r.toNumber = 42; });  // no such object
  d.Connect(e, f, [](ConnectionRecord& r) {
    SetFieldText(r.toConnector.name, "Box");
    SetFieldText(r.toConnector.bitmapFile, "BOX.BMP");
    r.toConnector.width = r.toConnector.height = 10;
  });
  d.Connect(c, a, [](ConnectionRecord& r) {  // the to-object is higher
    r.routing = kRoutingCustom;
    r.fromEdge = kEdgeBottom;
    r.toEdge = kEdgeLeft;
  });

  const QJsonArray conns = d.Dump(true);
  // Stops the test here if the count is wrong, before the entries are read by index.
  ASSERT_EQ(conns.size(), 7);
  auto route = [&](int i) -> QJsonValue { return conns[i].toObject().value("route"); };

  EXPECT_EQ(route(0).toObject()["name"].toString(), "BT");
  // From the middle of a's bottom edge to the middle of b's top edge; the crossing lies halfway
  // between -60 and -200, at -130.
  EXPECT_EQ(route(0).toObject()["points"].toArray(), Points({{50, -60}, {50, -130}, {350, -130}, {350, -200}}));
  // The route's bounds, 10 twips wider on each side: 50 - 10 = 40 and -200 - 10 = -210.
  EXPECT_EQ(conns[0].toObject()["workBox"].toArray(), Rect(40, -50, 360, -210));
  EXPECT_EQ(conns[0].toObject()["drawnBox"].toArray(), Rect(40, -50, 360, -210));

  EXPECT_EQ(route(1).toObject()["name"].toString(), "RT1");
  // Leaves a's right edge at half height, -30, and turns down at x 250, the middle of c's top
  // edge.
  EXPECT_EQ(route(1).toObject()["points"].toArray(), Points({{100, -30}, {250, -30}, {250, -40}}));

  EXPECT_EQ(route(2).toObject()["name"].toString(), "direct-RT1");
  // The same two ends as the route before, without the corner.
  EXPECT_EQ(route(2).toObject()["points"].toArray(), Points({{100, -30}, {250, -40}}));

  // A connection without a route keeps the member, as null: here custom routing with an automatic
  // from-edge.
  EXPECT_TRUE(route(3).isNull());
  EXPECT_TRUE(conns[3].toObject().contains("route"));
  // The to-object, number 42, does not exist.
  EXPECT_TRUE(route(4).isNull());

  // A 10-pixel picture at the top of the second object: the route stops
  // 150 twips above it, and workBox holds twice the picture.
  EXPECT_EQ(route(5).toObject()["name"].toString(), "BT");
  // 10 pixels at 96 per inch are 150 twips, so the route ends at -4500 + 150 = -4350; the crossing
  // is halfway from -3000, at -3675.
  EXPECT_EQ(route(5).toObject()["points"].toArray(),
            Points({{2250, -3000}, {2250, -3675}, {5250, -3675}, {5250, -4350}}));
  // The right side is 5250 plus half the picture, 75, plus the margin of 10: 5335.
  EXPECT_EQ(conns[5].toObject()["workBox"].toArray(), Rect(2240, -2990, 5335, -4510));

  // Drawn from the higher object with the record's from-edge (bottom).
  EXPECT_EQ(route(6).toObject()["name"].toString(), "BL1");
  // From the middle of a's bottom edge down to -70, half of c's height, then across to c's left
  // edge at 200.
  EXPECT_EQ(route(6).toObject()["points"].toArray(), Points({{50, -60}, {50, -70}, {200, -70}}));
}

// Without the option the boxes come out as they were stored, 1, 2, 3, 4, which shows that no
// redraw has replaced them.
TEST(DumpRoutes, WithoutTheOptionThereIsNoRouteMember) {
  Diagram d;
  Handle a = d.Object({0, 0, 100, -60});
  Handle b = d.Object({300, -200, 400, -260});
  d.Connect(a, b);
  const QJsonArray conns = d.Dump(false);
  ASSERT_EQ(conns.size(), 1);
  EXPECT_FALSE(conns[0].toObject().contains("route"));
  EXPECT_EQ(conns[0].toObject()["workBox"].toArray(), Rect(1, 2, 3, 4));
}

// Covers an option without a file, two files, --program-dir without its value and an unknown
// option; each must end with status 2.
TEST(DumpRoutes, WrongArgumentsShowTheUsage) {
  for (QStringList args : {QStringList{"dump", "--routes"}, QStringList{"dump", "a.ov1", "b.ov1"},
                           QStringList{"dump", "a.ov1", "--program-dir"}, QStringList{"dump", "a.ov1", "--x"}}) {
    test::Outcome r = test::RunOrvan(args);
    EXPECT_EQ(r.status, 2) << args.join(' ').toStdString();
    EXPECT_TRUE(r.err.contains("Usage: orvan dump FILE.ov1 [--routes]"));
  }
}

}  // namespace
}  // namespace orv
