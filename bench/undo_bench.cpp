// Undo on generated diagrams: recording the step of one object move, and
// undoing and redoing it with the redraw of what changed.
#include <benchmark/benchmark.h>

#include <vector>

#include "benchsupport.h"
#include "canvas/undo.h"
#include "editor/pagebitmap.h"
#include "platform/pagesurface.h"
#include "render/redraw.h"

namespace orv::bench {
namespace {

// An object in the middle of the chain, scrolled into view; returns its
// centre on the canvas.
Point Centre(Editor& ed, Handle* object) {
  std::vector<Handle> objects = ed.doc.store.Handles(ChainKind::Objects);
  *object = objects[objects.size() / 2];
  ed.view.nViewMode = 0;
  ed.view.nScrollX = ed.view.nScrollY = 0;
  const Rect16& r = ed.doc.store.Object(*object)->pictureRect;
  Point c = NewCanvasContext(ed)->LPtoDP(Point{(r.left + r.right) / 2, (r.top + r.bottom) / 2});
  ed.view.nScrollX = static_cast<i16>(std::max(0, c.x - 512));
  ed.view.nScrollY = static_cast<i16>(std::max(0, c.y - 384));
  SetMapping(ed, ed.page->dc());
  RedrawDiagram(ed, ed.page->dc(), 1);
  ed.doc.DefaultDef.bAllowOverlap = 1;
  ed.doc.DefaultDef.bShowConnection = 0;
  return Point{c.x - ed.view.nScrollX, c.y - ed.view.nScrollY};
}

// One object moved back and forth with its partial redraw, recorded as a
// step when `record` is set.
void MoveObjectRepeatedly(benchmark::State& state, Family family, int n, bool record) {
  Editor& ed = DiagramEditor(family, n);
  Handle moved = 0;
  Centre(ed, &moved);
  int d = 15;
  for (auto _ : state) {
    state.PauseTiming();
    ed.sel.rcUpdate = ed.doc.store.Object(moved)->extentRect;
    state.ResumeTiming();
    if (record) ed.doc.history.Begin(ed, PageWriteStamp(ed));
    ObjectRecord* o = ed.doc.store.Object(moved);
    o->pictureRect.left = static_cast<i16>(o->pictureRect.left + d);
    o->pictureRect.right = static_cast<i16>(o->pictureRect.right + d);
    RedrawPage(ed, false);
    if (record) ed.doc.history.End(ed);
    state.PauseTiming();
    d = -d;
    state.ResumeTiming();
  }
}

// What recording adds to an action: the journal of the records one object
// move touches (the object, its connections, what the partial redraw lays
// out again) and the step made of it.
void BM_RecordObjectMoveStep(benchmark::State& state, Family family, int n) {
  MoveObjectRepeatedly(state, family, n, true);
}

// The same move without recording, for comparison.
void BM_ObjectMoveWithoutRecording(benchmark::State& state, Family family, int n) {
  MoveObjectRepeatedly(state, family, n, false);
}

// Undo, then Redo, of one object move, each with its partial redraw.
// The diagram with its middle object moved once, as one history step.
Editor& MovedOnce(benchmark::State& state, Family family, int n) {
  Editor& ed = DiagramEditor(family, n);
  Handle moved = 0;
  Centre(ed, &moved);
  ed.doc.history.Clear(ed);
  ed.sel.rcUpdate = ed.doc.store.Object(moved)->extentRect;
  ed.doc.history.Begin(ed, PageWriteStamp(ed));
  ObjectRecord* o = ed.doc.store.Object(moved);
  o->pictureRect.left = static_cast<i16>(o->pictureRect.left + 300);
  o->pictureRect.right = static_cast<i16>(o->pictureRect.right + 300);
  RedrawPage(ed, false);
  ed.doc.history.End(ed);
  if (!ed.doc.history.CanUndo()) state.SkipWithError("the move made no step");
  return ed;
}

void BM_UndoRedoObjectMove(benchmark::State& state, Family family, int n) {
  Editor& ed = MovedOnce(state, family, n);
  for (auto _ : state) {
    UndoChange(ed);
    RedoChange(ed);
  }
  UndoChange(ed);
}

// The same pair when the page has been drawn anew since (a whole redraw
// before each): the undo and the redo draw their parts instead of putting
// back the pixels kept.
void BM_UndoRedoObjectMoveDrawn(benchmark::State& state, Family family, int n) {
  Editor& ed = MovedOnce(state, family, n);
  for (auto _ : state) {
    state.PauseTiming();
    RedrawWholePage(ed);
    state.ResumeTiming();
    UndoChange(ed);
    state.PauseTiming();
    RedrawWholePage(ed);
    state.ResumeTiming();
    RedoChange(ed);
  }
  UndoChange(ed);
}

void Microseconds(benchmark::internal::Benchmark* b) { b->Unit(benchmark::kMicrosecond); }

ORVAN_SIZED_BENCHMARK(BM_RecordObjectMoveStep, Microseconds);
ORVAN_SIZED_BENCHMARK(BM_ObjectMoveWithoutRecording, Microseconds);
ORVAN_SIZED_BENCHMARK(BM_UndoRedoObjectMove, Microseconds);
ORVAN_SIZED_BENCHMARK(BM_UndoRedoObjectMoveDrawn, Microseconds);

}  // namespace
}  // namespace orv::bench
