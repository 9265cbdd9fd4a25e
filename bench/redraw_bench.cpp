// Drawing generated diagrams: the whole redraw at 100 % and 50 %, the
// partial redraw after one object moved, and the route planning of every
// connection.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "benchsupport.h"
#include "connections/route.h"
#include "diagram/rects.h"
#include "editor/pagebitmap.h"
#include "objects/bitmapfile.h"
#include "platform/pagesurface.h"
#include "render/redraw.h"

namespace orv::bench {
namespace {

void WholeRedraw(benchmark::State& state, Family family, int n, int viewMode) {
  Editor& ed = DiagramEditor(family, n);
  ed.view.nViewMode = static_cast<i16>(viewMode);
  SetMapping(ed, ed.page->dc());
  for (auto _ : state) {
    RedrawDiagram(ed, ed.page->dc(), 1);
    ed.page->image();  // drawing finished
  }
  ed.view.nViewMode = 0;
  SetMapping(ed, ed.page->dc());
}

void BM_WholeRedraw100(benchmark::State& state, Family family, int n) { WholeRedraw(state, family, n, 0); }
void BM_WholeRedraw50(benchmark::State& state, Family family, int n) { WholeRedraw(state, family, n, 1); }

// The grid diagram of 5,000 objects in its one text style, and the same
// with every text in a style of its own (thousands of distinct fonts): a
// whole redraw once the fonts have been drawn with.
void BM_WholeRedrawStyles(benchmark::State& state, bool distinct) {
  static std::unique_ptr<Editor> editors[2];
  std::unique_ptr<Editor>& held = editors[distinct];
  static int fonts = 0;
  if (!held) {
    held = NewEditor();
    std::string error;
    if (!GenerateDiagram(*held, 5000, 1, &error, Family::Grid)) {
      held.reset();
      state.SkipWithError(error.c_str());
      return;
    }
    if (distinct) fonts = GiveTextsStylesOfTheirOwn(*held);
  }
  Editor& ed = *held;
  SetMapping(ed, ed.page->dc());
  RedrawDiagram(ed, ed.page->dc(), 1);
  for (auto _ : state) {
    RedrawDiagram(ed, ed.page->dc(), 1);
    ed.page->image();
  }
  if (distinct) state.counters["fonts"] = fonts;
}
BENCHMARK_CAPTURE(BM_WholeRedrawStyles, one, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_WholeRedrawStyles, many, true)->Unit(benchmark::kMillisecond);

// The first drawing of a diagram just read, as an export or a printout
// does it: a new page bitmap, no picture read yet, no text measured yet.
void BM_FirstWholeRedraw(benchmark::State& state, Family family, int n) {
  Editor& ed = DiagramEditor(family, n);
  for (auto _ : state) {
    ClearPictureCache(ed);
    CreatePageBitmap(ed);
    RedrawDiagram(ed, ed.page->dc(), 1);
    ed.page->image();
  }
}

// Moves the object in the middle of the chain by 0.1 inch to the right and
// back, as a drag does: the update area is its old extent and the drawn
// boxes of its connections, then its new extent.
void BM_PartialRedrawAfterMove(benchmark::State& state, Family family, int n) {
  Editor& ed = DiagramEditor(family, n);
  SetMapping(ed, ed.page->dc());
  RedrawDiagram(ed, ed.page->dc(), 1);
  std::vector<Handle> objects = ed.doc.store.Handles(ChainKind::Objects);
  const Handle moved = objects[objects.size() / 2];
  std::vector<Handle> connections;
  for (Handle h : ed.doc.store.Handles(ChainKind::Connections)) {
    const ConnectionRecord* c = ed.doc.store.Connection(h);
    if (c->fromObject == moved || c->toObject == moved) connections.push_back(h);
  }
  int step = 144;
  auto shift = [](Rect16& r, int dx) {
    r.left = static_cast<i16>(r.left + dx);
    r.right = static_cast<i16>(r.right + dx);
  };
  for (auto _ : state) {
    ObjectRecord* o = ed.doc.store.Object(moved);
    Rect16 update = o->extentRect;
    for (Handle h : connections) update = UnionRect(update, ed.doc.store.Connection(h)->drawnBox);
    shift(o->pictureRect, step);
    shift(o->extentRect, step);
    update = UnionRect(update, o->extentRect);
    ed.sel.rcUpdate = update;
    RedrawDiagram(ed, ed.page->dc(), 0);
    ed.page->image();
    step = -step;
  }
  state.counters["connections_moved"] = static_cast<double>(connections.size());
}

// Route planning of every connection, from the objects' rectangles as the
// drawing hands them over (no drawing).
void BM_RouteAll(benchmark::State& state, Family family, int n) {
  Editor& ed = DiagramEditor(family, n);
  struct Pair {
    const ObjectRecord* from;
    const ObjectRecord* to;
    const ConnectionRecord* c;
  };
  std::vector<Pair> pairs;
  for (Handle h : ed.doc.store.Handles(ChainKind::Connections)) {
    const ConnectionRecord* c = ed.doc.store.Connection(h);
    pairs.push_back({ed.doc.store.Object(c->fromObject), ed.doc.store.Object(c->toObject), c});
  }
  for (auto _ : state) {
    std::int64_t sum = 0;
    for (const Pair& p : pairs) {
      RouteInput in;
      bool swap = EndsExchanged(p.from->pictureRect, p.to->pictureRect);
      in.first = swap ? p.to->pictureRect : p.from->pictureRect;
      in.second = swap ? p.from->pictureRect : p.to->pictureRect;
      in.routing = p.c->routing;
      in.fromPoint = p.c->fromPoint;
      in.fromEdge = p.c->fromEdge;
      in.toPoint = p.c->toPoint;
      in.toEdge = p.c->toEdge;
      in.rounding = p.c->rounding;
      in.direct = p.c->direct;
      in.toDx = p.c->toConnector.width * 15;
      in.toDy = p.c->toConnector.height * 15;
      in.extension = ExtensionDistance(p.c->extend * 15, 1);
      RoutePlan plan;
      PlanRoute(in, plan);
      sum += plan.box.left + plan.count;
    }
    benchmark::DoNotOptimize(sum);
  }
  state.counters["connections"] = static_cast<double>(pairs.size());
}

// The page drawn as K bands of rows one after the other, each clipped to
// itself (DrawDiagramArea): the time of the largest band and of all of
// them, as counters (milliseconds). What a band costs its thread when the
// whole drawing is shared out to K threads.
void BM_PageInBands(benchmark::State& state, Family family, int n) {
  Editor& ed = DiagramEditor(family, n);
  SetMapping(ed, ed.page->dc());
  RedrawDiagram(ed, ed.page->dc(), 1);
  const int bands = static_cast<int>(state.range(0));
  const int height = ed.doc.PageDef.height * 1440;
  double largest = 0, sum = 0;
  for (auto _ : state) {
    largest = sum = 0;
    for (int b = 0; b < bands; ++b) {
      const int top = -height * b / bands, bottom = -height * (b + 1) / bands;
      const auto start = std::chrono::steady_clock::now();
      DrawDiagramArea(PageDrawing(ed), Rect16{0, ClampI16(top), ClampI16(ed.doc.PageDef.width * 1440), ClampI16(bottom)});
      ed.page->image();
      const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
      largest = std::max(largest, ms);
      sum += ms;
    }
  }
  state.counters["largest_ms"] = largest;
  state.counters["sum_ms"] = sum;
}

// The first, second and third whole drawing of a diagram in a process of
// its own, just opened (fonts, texts and pictures new to it at the first):
// the three times as counters (milliseconds), the iteration the whole
// process.
void BM_DrawingsInANewProcess(benchmark::State& state, Family family, int n) {
  const std::string& file = DiagramFile(family, n);
  double ms[3] = {0, 0, 0};
  for (auto _ : state)
    if (!DrawingsInANewProcess(file, ms)) state.SkipWithError("the drawing process failed");
  state.counters["first_ms"] = ms[0];
  state.counters["second_ms"] = ms[1];
  state.counters["third_ms"] = ms[2];
}

void Milliseconds(benchmark::internal::Benchmark* b) { b->Unit(benchmark::kMillisecond); }

ORVAN_SIZED_BENCHMARK(BM_WholeRedraw100, Milliseconds);
ORVAN_SIZED_BENCHMARK(BM_WholeRedraw50, Milliseconds);
ORVAN_SIZED_BENCHMARK(BM_FirstWholeRedraw, Milliseconds);
ORVAN_SIZED_BENCHMARK(BM_PartialRedrawAfterMove, Milliseconds);
ORVAN_SIZED_BENCHMARK(BM_RouteAll, Milliseconds);
ORVAN_SIZED_BENCHMARK(BM_DrawingsInANewProcess, Milliseconds, {1000, 5000, 20000});
ORVAN_SIZED_BENCHMARK(
    BM_PageInBands, [](benchmark::internal::Benchmark* b) { b->Unit(benchmark::kMillisecond)->Arg(2)->Arg(4); },
    {5000});

}  // namespace
}  // namespace orv::bench
