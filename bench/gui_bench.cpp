// Latency in the editor's own window: a generated diagram opened in the
// main window on the offscreen platform, and an object dragged on its
// canvas with real mouse events. Each figure runs from the event to the
// canvas surface repainted and the window's pending events (its paint)
// handled.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QMouseEvent>
#include <map>
#include <memory>
#include <vector>

#include "benchsupport.h"
#include "editor/pagebitmap.h"
#include "platform/pagesurface.h"
#include "render/redraw.h"
#include "shell/canvaswindow.h"
#include "shell/mainwindow.h"

namespace orv::bench {
namespace {

struct Window {
  std::unique_ptr<Editor> ed;
  std::unique_ptr<MainWindow> w;
  QPoint centre;  // of the dragged object, on the canvas
};

// The main window with the generated diagram opened from its file (made
// once per family and n), scrolled so that the object with the most
// connections is in the middle of the canvas.
Window& OpenWindow(Family family, int n) {
  // Kept to the end and never destroyed: at exit the application (and
  // with it every widget's platform window) is gone already.
  static auto* windows = new std::map<std::pair<Family, int>, Window>;
  Window& win = (*windows)[{family, n}];
  if (win.w) return win;
  const std::string file = DiagramFile(family, n);
  win.ed = NewEditor();
  Editor& ed = *win.ed;
  MainWindowOptions o;
  o.programDir = ed.res.szProgramDir;
  o.quitOnDestroy = false;
  win.w = std::make_unique<MainWindow>(ed, o);
  win.w->resize(1100, 860);
  win.w->OpenAfterStart(file);
  win.w->show();
  win.w->FinishLogo();
  QApplication::processEvents();

  std::vector<int> count(65536, 0);
  for (Handle h : ed.doc.store.Handles(ChainKind::Connections)) {
    const ConnectionRecord* c = ed.doc.store.Connection(h);
    ++count[c->fromObject];
    ++count[c->toObject];
  }
  Handle object = 0;
  for (Handle h : ed.doc.store.Handles(ChainKind::Objects))
    if (object == 0 || count[h] > count[object]) object = h;
  ed.view.nScrollX = ed.view.nScrollY = 0;
  const Rect16& r = ed.doc.store.Object(object)->pictureRect;
  const Point c = NewCanvasContext(ed)->LPtoDP(Point{(r.left + r.right) / 2, (r.top + r.bottom) / 2});
  const QWidget* canvas = win.w->Canvas();
  ed.view.nScrollX = static_cast<i16>(std::max(0, c.x - canvas->width() / 2));
  ed.view.nScrollY = static_cast<i16>(std::max(0, c.y - canvas->height() / 2));
  SetMapping(ed, ed.page->dc());
  win.w->Canvas()->SyncScrollBars();
  RedrawWholePage(ed);
  QApplication::processEvents();
  win.centre = QPoint(c.x - ed.view.nScrollX, c.y - ed.view.nScrollY);
  ed.doc.DefaultDef.bAllowOverlap = 1;
  ed.doc.DefaultDef.bShowConnection = 1;
  return win;
}

void Mouse(QWidget* canvas, QEvent::Type type, QPoint at, Qt::MouseButtons buttons) {
  const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
  QMouseEvent e(type, QPointF(at), canvas->mapToGlobal(QPointF(at)), button, buttons, Qt::NoModifier);
  QApplication::sendEvent(canvas, &e);
  QApplication::processEvents();
}

// One mouse move of the drag (the outline and the previews of the object's
// connections on the surface).
void BM_GuiDragMove(benchmark::State& state, Family family, int n) {
  Window& win = OpenWindow(family, n);
  QWidget* canvas = win.w->Canvas();
  Mouse(canvas, QEvent::MouseButtonPress, win.centre, Qt::LeftButton);
  int step = 0;
  for (auto _ : state) {
    const int dx = (step++ % 2) ? 30 : 10;
    Mouse(canvas, QEvent::MouseMove, win.centre + QPoint(dx, dx / 2), Qt::LeftButton);
  }
  // Back where it was: the release writes no move.
  Mouse(canvas, QEvent::MouseMove, win.centre, Qt::LeftButton);
  Mouse(canvas, QEvent::MouseButtonRelease, win.centre, Qt::NoButton);
}

// The release of a drag: the move written with its undo step, the page
// redrawn and the canvas repainted.
void BM_GuiRelease(benchmark::State& state, Family family, int n) {
  Window& win = OpenWindow(family, n);
  QWidget* canvas = win.w->Canvas();
  const std::size_t steps = win.ed->doc.history.Steps();
  bool there = false;
  for (auto _ : state) {
    state.PauseTiming();
    const QPoint from = win.centre + QPoint(there ? 40 : 0, 0), to = win.centre + QPoint(there ? 0 : 40, 0);
    Mouse(canvas, QEvent::MouseButtonPress, from, Qt::LeftButton);
    Mouse(canvas, QEvent::MouseMove, (from + to) / 2, Qt::LeftButton);
    Mouse(canvas, QEvent::MouseMove, to, Qt::LeftButton);
    state.ResumeTiming();
    Mouse(canvas, QEvent::MouseButtonRelease, to, Qt::NoButton);
    there = !there;
  }
  if (win.ed->doc.history.Steps() == steps) state.SkipWithError("the drag moved nothing");
}

void Microseconds(benchmark::internal::Benchmark* b) { b->Unit(benchmark::kMicrosecond); }

ORVAN_SIZED_BENCHMARK(BM_GuiDragMove, Microseconds, {5000});
ORVAN_SIZED_BENCHMARK(BM_GuiRelease, Microseconds, {5000});

}  // namespace
}  // namespace orv::bench
