#include "canvas/undo.h"

#include "canvas/inputstate.h"
#include "canvas/selection.h"
#include "diagram/rects.h"
#include "editor/editor.h"
#include "editor/menustate.h"
#include "editor/pagebitmap.h"
#include "editor/status.h"
#include "render/redraw.h"

namespace orv {

namespace {

// Shows the state a history move left: the page remade when its size
// changed, the changed area (or all of it) redrawn.
void Show(CanvasContext& cx, const HistoryStep& step, bool after) {
  DropSelection(cx);
  cx.sel.hMarkerObject = 0;
  const PageDefinition& was = after ? step.pageBefore : step.pageAfter;
  const bool sizeChanged =
      step.pageChanged && (was.width != cx.doc.PageDef.width || was.height != cx.doc.PageDef.height);
  if (sizeChanged && CreatePageBitmap(cx)) cx.Window().PageChanged();
  if (step.defaultsChanged) {
    ShowOptionsSummary(cx.sel);
  }
  if (step.pageChanged || step.defaultsChanged) {
    RedrawWholePage(cx);
  } else {
    cx.sel.rcUpdate = step.area;
    // Only what the step changed, where it was and where it goes.
    StepParts(cx.doc.store, cx.connDraw.onPage, step, &cx.sel.updateParts);
    RedrawStep(cx, step.id, after);
  }
  // The redraw computes the drawn boxes again; the records keep exactly
  // the bytes they had at that point of the history.
  cx.doc.store.Apply(step.store, after);
}

}  // namespace

bool UndoChange(CanvasContext& cx) {
  const HistoryStep* step = cx.doc.history.Undo(cx);
  if (!step) return false;
  Show(cx, *step, false);
  return true;
}

bool RedoChange(CanvasContext& cx) {
  const HistoryStep* step = cx.doc.history.Redo(cx);
  if (!step) return false;
  Show(cx, *step, true);
  return true;
}

}  // namespace orv
