// Drawing at a screen's device pixel ratio: the whole page drawn at ratio 2
// (four times the pixels) against the page bitmap at ratio 1, and a whole
// redraw as the canvas shows it at each ratio (the page bitmap drawn, then
// the canvas's 1024 x 768 pixels repainted: copied from it at ratio 1,
// drawn at the screen's pixels at ratio 2).
#include <benchmark/benchmark.h>

#include <QImage>

#include "benchsupport.h"
#include "editor/drawcontext.h"
#include "editor/pagebitmap.h"
#include "platform/pagesurface.h"
#include "render/redraw.h"

namespace orv::bench {
namespace {

void BM_WholeRedrawRatio2(benchmark::State& state, Family family, int n) {
  Editor& ed = DiagramEditor(family, n);
  QImage image(ed.view.ptPageSizeX * 2, ed.view.ptPageSizeY * 2, QImage::Format_RGB32);
  Dc dc(&image, kScreenDpi, kScreenDpi);
  dc.SetDeviceScale(2, 1);
  MapPage(dc, kScreenDpi, 100);
  DrawContext ctx(ed, dc, DrawPurpose::Screen);
  ctx.dpi = 2 * kScreenDpi;
  RedrawDiagram(ctx, 1);
  for (auto _ : state) {
    RedrawDiagram(ctx, 1);
    dc.Flush();
  }
}

void CanvasWholeRedraw(benchmark::State& state, Family family, int n, double ratio) {
  Editor& ed = DiagramEditor(family, n, ratio);
  ed.view.nScrollX = ed.view.nScrollY = 0;
  RedrawWholePage(ed);
  for (auto _ : state) {
    RedrawWholePage(ed);  // the page bitmap, then the canvas repainted
    ed.page->image();
  }
}

void BM_CanvasWholeRedraw(benchmark::State& state, Family family, int n) { CanvasWholeRedraw(state, family, n, 1.0); }
void BM_CanvasWholeRedrawRatio2(benchmark::State& state, Family family, int n) {
  CanvasWholeRedraw(state, family, n, 2.0);
}

void Milliseconds(benchmark::internal::Benchmark* b) { b->Unit(benchmark::kMillisecond); }

ORVAN_SIZED_BENCHMARK(BM_WholeRedrawRatio2, Milliseconds, {5000});
ORVAN_SIZED_BENCHMARK(BM_CanvasWholeRedraw, Milliseconds, {5000});
ORVAN_SIZED_BENCHMARK(BM_CanvasWholeRedrawRatio2, Milliseconds, {5000});

}  // namespace
}  // namespace orv::bench
