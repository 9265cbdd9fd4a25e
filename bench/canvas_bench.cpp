// Dragging an object on the canvas of a generated diagram: the feedback of
// one mouse move (outline and the previews of the object's connections on
// the screen surface) and the release (the move written and the page
// redrawn inside the update area).
#include <benchmark/benchmark.h>

#include <vector>

#include "benchsupport.h"
#include "canvas/canvasproc.h"
#include "editor/pagebitmap.h"
#include "platform/pagesurface.h"
#include "render/redraw.h"

namespace orv::bench {
namespace {

struct Dragged {
  Handle object = 0;
  int x = 0, y = 0;  // its centre on the canvas
};

// The object with the most connections, scrolled into the middle of the
// canvas; the page drawn.
Dragged Prepare(Editor& ed) {
  std::vector<int> count(65536, 0);
  for (Handle h : ed.doc.store.Handles(ChainKind::Connections)) {
    const ConnectionRecord* c = ed.doc.store.Connection(h);
    ++count[c->fromObject];
    ++count[c->toObject];
  }
  Dragged d;
  for (Handle h : ed.doc.store.Handles(ChainKind::Objects))
    if (d.object == 0 || count[h] > count[d.object]) d.object = h;
  ed.view.nViewMode = 0;
  ed.view.nScrollX = ed.view.nScrollY = 0;
  const Rect16& r = ed.doc.store.Object(d.object)->pictureRect;
  const Point centre = NewCanvasContext(ed)->LPtoDP(Point{(r.left + r.right) / 2, (r.top + r.bottom) / 2});
  ed.view.nScrollX = static_cast<i16>(std::max(0, centre.x - 512));
  ed.view.nScrollY = static_cast<i16>(std::max(0, centre.y - 384));
  SetMapping(ed, ed.page->dc());
  RedrawDiagram(ed, ed.page->dc(), 1);
  d.x = centre.x - ed.view.nScrollX;
  d.y = centre.y - ed.view.nScrollY;
  ed.doc.DefaultDef.bShowConnection = 1;
  ed.doc.DefaultDef.bAllowOverlap = 1;
  return d;
}

void Send(Editor& ed, int message, int x, int y, unsigned keys) {
  CanvasProc(ed, WindowMessage{message, keys, x, y});
}

void DragStepWithPreviews(benchmark::State& state, Family family, int n, double ratio) {
  Editor& ed = DiagramEditor(family, n, ratio);
  const Dragged d = Prepare(ed);
  // The canvas shown as it is after the drawing (at ratio 2 drawn from the
  // diagram), before the drag.
  ed.Host().InvalidateCanvas(nullptr, false);
  ed.Host().UpdateCanvas();
  Send(ed, WM_LBUTTONDOWN, d.x, d.y, MK_LBUTTON);
  int step = 0;
  for (auto _ : state) {
    const int dx = (step++ % 2) ? 30 : 10;
    Send(ed, WM_MOUSEMOVE, d.x + dx, d.y + dx / 2, MK_LBUTTON);
  }
  Send(ed, WM_LBUTTONUP, d.x, d.y, 0);
}

void ReleaseRedraw(benchmark::State& state, Family family, int n, double ratio) {
  Editor& ed = DiagramEditor(family, n, ratio);
  const Dragged d = Prepare(ed);
  ed.doc.DefaultDef.bShowConnection = 0;
  ed.Host().InvalidateCanvas(nullptr, false);
  ed.Host().UpdateCanvas();
  bool there = false;
  for (auto _ : state) {
    state.PauseTiming();
    const int from = there ? 40 : 0, to = there ? 0 : 40;
    Send(ed, WM_LBUTTONDOWN, d.x + from, d.y, MK_LBUTTON);
    Send(ed, WM_MOUSEMOVE, d.x + (from + to) / 2, d.y, MK_LBUTTON);
    Send(ed, WM_MOUSEMOVE, d.x + to, d.y, MK_LBUTTON);
    state.ResumeTiming();
    Send(ed, WM_LBUTTONUP, d.x + to, d.y, 0);
    there = !there;
  }
}

void BM_DragStepWithPreviews(benchmark::State& state, Family family, int n) {
  DragStepWithPreviews(state, family, n, 1.0);
}
void BM_ReleaseRedraw(benchmark::State& state, Family family, int n) { ReleaseRedraw(state, family, n, 1.0); }
// On a screen of ratio 2: the surface holds 2 x 2 pixels per canvas pixel
// and the canvas draws the diagram at them.
void BM_DragStepWithPreviewsRatio2(benchmark::State& state, Family family, int n) {
  DragStepWithPreviews(state, family, n, 2.0);
}
void BM_ReleaseRedrawRatio2(benchmark::State& state, Family family, int n) { ReleaseRedraw(state, family, n, 2.0); }

void Microseconds(benchmark::internal::Benchmark* b) { b->Unit(benchmark::kMicrosecond); }

ORVAN_SIZED_BENCHMARK(BM_DragStepWithPreviews, Microseconds);
ORVAN_SIZED_BENCHMARK(BM_ReleaseRedraw, Microseconds);
ORVAN_SIZED_BENCHMARK(BM_DragStepWithPreviewsRatio2, Microseconds, {5000});
ORVAN_SIZED_BENCHMARK(BM_ReleaseRedrawRatio2, Microseconds, {5000});

}  // namespace
}  // namespace orv::bench
