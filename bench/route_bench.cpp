// Routing and drawing many connections: the work of one whole redraw of a
// large diagram (1,000 objects, 1,500 connections), and of the route
// planning alone.
#include <benchmark/benchmark.h>

#include <QImage>
#include <QTemporaryDir>
#include <vector>

#include "app/dumpjson.h"
#include "connections/connection.h"
#include "connections/route.h"
#include "editor/editor.h"
#include "editor/pagebitmap.h"
#include "platform/pagesurface.h"

namespace orv {
namespace {

// Times route planning, connection drawing, and drawing with JSON output on a diagram built in
// memory. Each benchmark makes its own diagram before its timing loop, so writing bitmaps and
// filling the store are not measured. Objects go into the store first, because connections refer
// to them by handle. All positions and styles come from the loop index, so every run works on the
// same records.
constexpr int kObjects = 1000;
constexpr int kConnections = 1500;

// A grid of objects over a Tall Letter page and connections between
// scattered pairs, with every routing, edge pair, rounding and direct mix.
struct Diagram {
  // Declared before the editor and so destroyed after it: the bitmaps stay on disk as long as the
  // editor exists.
  QTemporaryDir dir;
  Editor ed;
  std::vector<Handle> connections;

  explicit Diagram(bool pictures) {
    ed.ApplyStartValues();
    ed.res.szProgramDir = dir.path().toStdString() + "/";
    QImage arrow(10, 10, QImage::Format_RGB32);
    arrow.fill(Qt::white);
    for (int r = 0; r < 10; ++r)
      for (int c = r / 2; c <= 9 - r / 2; ++c) arrow.setPixel(c, r, 0xFF000000);
    arrow.save(dir.path() + "/arrow.bmp");
    QImage box(24, 16, QImage::Format_RGB32);
    box.fill(Qt::black);
    box.save(dir.path() + "/box.bmp");
    CreatePageBitmap(ed);

    std::vector<Handle> objects;
    for (int i = 0; i < kObjects; ++i) {
      ObjectRecord o = ed.doc.DefaultDef.object;
      o.kind = -1;
      SetFieldText(o.pictureFile, "box.bmp");
      SetFieldText(o.text, "Step " + std::to_string(i));
      o.style.vAlign = kAlignBottom;
      const int col = i % 40, row = i / 40;
      // Y falls going down the page. Object 85 is column 5, row 2: left 1425 + 80 = 1505, top
      // -1140 - 60 = -1200. The extremes, 11375 and -14010, still fit i16.
      const i16 left = i16(col * 285 + (row % 3) * 40), top = i16(-row * 570 - (col % 4) * 60);
      o.pictureRect = Rect16{left, top, i16(left + 180), i16(top - 150)};
      o.extentRect = o.pictureRect;
      Handle h = ed.doc.store.AppendNew(o);
      objects.push_back(h);
    }
    for (int i = 0; i < kConnections; ++i) {
      ConnectionRecord c = ed.doc.DefaultDef.connection;
      c.fromObject = objects[i % kObjects];
      // Never the source itself: 6i + 13 is odd, so no multiple of 1000. From i = 1000 on the
      // pairs of the first 500 connections recur.
      c.toObject = objects[(i * 7 + 13) % kObjects];
      if (i % 3 != 0) {
        c.routing = kRoutingCustom;
        c.fromEdge = i16(1 + i % 4);
        // Changes every four connections while fromEdge changes at each, so 16 in a row cover all
        // edge pairs. For i = 7 the edges are 4 and 2.
        c.toEdge = i16(1 + (i / 4) % 4);
        c.extend = i16(20 + i % 50);
      }
      c.rounding = i16(i % 5 == 0 ? 3 : 0);
      c.direct = i16(i % 11 == 0);
      if (i % 10 == 0) {
        SetFieldText(c.caption, "yes");
        c.style.show = 1;
      }
      if (pictures) {
        SetFieldText(c.toConnector.name, "Arrow");
        SetFieldText(c.toConnector.bitmapFile, "arrow.bmp");
        c.toConnector.width = c.toConnector.height = 10;
      }
      Handle h = ed.doc.store.AppendNew(c);
      connections.push_back(h);
    }
  }

  void DrawAll() {
    for (Handle h : connections) {
      const ConnectionRecord& c = *ed.doc.store.Connection(h);
      DrawConnection(ed, ed.page->dc(), h, *ed.doc.store.Object(c.fromObject), *ed.doc.store.Object(c.toObject));
    }
    // Inside the timed pass, so the flush counts towards the drawing.
    ed.page->dc().Flush();
  }
};

void BM_PlanRoutes(benchmark::State& state) {
  Diagram d(false);
  std::vector<RouteInput> inputs;
  for (Handle h : d.connections) {
    const ConnectionRecord& c = *d.ed.doc.store.Connection(h);
    RouteInput in;
    in.first = d.ed.doc.store.Object(c.fromObject)->pictureRect;
    in.second = d.ed.doc.store.Object(c.toObject)->pictureRect;
    // The same ordering step as in BM_RouteAll; only the rectangles trade places, the edges keep
    // their from and to roles.
    if (EndsExchanged(in.first, in.second)) std::swap(in.first, in.second);
    in.routing = c.routing;
    in.fromEdge = c.fromEdge;
    in.toEdge = c.toEdge;
    in.rounding = c.rounding;
    in.direct = c.direct;
    in.extension = ExtensionDistance(c.extend * 15, 1);
    inputs.push_back(in);
  }
  RoutePlan plan;
  for (auto _ : state) {
    for (const RouteInput& in : inputs) {
      PlanRoute(in, plan);
      // Keeps the compiler from dropping a plan that nothing reads.
      benchmark::DoNotOptimize(plan);
    }
  }
  state.SetItemsProcessed(state.iterations() * kConnections);
}
BENCHMARK(BM_PlanRoutes)->Unit(benchmark::kMicrosecond);

void BM_DrawConnections(benchmark::State& state) {
  // Argument 0 draws plain connections, 1 gives each an arrow bitmap at its target end.
  Diagram d(state.range(0) != 0);
  for (auto _ : state) d.DrawAll();
  state.SetItemsProcessed(state.iterations() * kConnections);
}
BENCHMARK(BM_DrawConnections)->Arg(0)->Arg(1)->ArgNames({"pictures"})->Unit(benchmark::kMillisecond);

// What `orvan dump --routes` does after reading the file: a whole redraw
// that collects the routes, and the JSON text.
void BM_DumpRoutes(benchmark::State& state) {
  Diagram d(true);
  DrawnRoutes routes;
  for (auto _ : state) {
    DrawRoutes(d.ed, &routes);
    std::string json = DiagramJson(d.ed, &routes);
    benchmark::DoNotOptimize(json);
  }
}
BENCHMARK(BM_DumpRoutes)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace orv
