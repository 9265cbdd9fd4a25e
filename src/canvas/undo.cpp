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
void Show(Editor& ed, const HistoryStep& step, bool after) {
  DropSelection(ed);
  ed.sel.hMarkerObject = 0;
  const PageDefinition& was = after ? step.pageBefore : step.pageAfter;
  const bool sizeChanged =
      step.pageChanged && (was.width != ed.doc.PageDef.width || was.height != ed.doc.PageDef.height);
  if (sizeChanged && CreatePageBitmap(ed)) ed.Host().PageChanged();
  if (step.defaultsChanged) {
    ShowOptionsSummary(ed.sel);
  }
  if (step.pageChanged || step.defaultsChanged) {
    RedrawWholePage(ed);
  } else {
    ed.sel.rcUpdate = step.area;
    // Only what the step changed, where it was and where it goes.
    StepParts(ed.doc.store, ed.connDraw.onPage, step, &ed.sel.updateParts);
    RedrawStep(ed, step.id, after);
  }
  // The redraw computes the drawn boxes again; the records keep exactly
  // the bytes they had at that point of the history.
  ed.doc.store.Apply(step.store, after);
}

}  // namespace

bool UndoChange(Editor& ed) {
  const HistoryStep* step = ed.doc.history.Undo(ed);
  if (!step) return false;
  Show(ed, *step, false);
  return true;
}

bool RedoChange(Editor& ed) {
  const HistoryStep* step = ed.doc.history.Redo(ed);
  if (!step) return false;
  Show(ed, *step, true);
  return true;
}

}  // namespace orv
