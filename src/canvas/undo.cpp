#include "canvas/undo.h"

#include "canvas/inputstate.h"
#include "diagram/rects.h"
#include "editor/editor.h"
#include "editor/menustate.h"
#include "editor/pagebitmap.h"
#include "editor/status.h"
#include "render/redraw.h"

namespace orv {

namespace {

void DropSelection(Editor& ed) {
  ed.sel.hSelObject = 0;
  ed.sel.hSelShape = 0;
  ed.sel.hSelConnection = 0;
  ed.sel.hMarkerObject = 0;
  ed.sel.nCurrentTool = 0;
  ed.sel.bGroupSelected = 0;
  ed.sel.bBandShown = 0;
  ed.sel.rcSelection = Rect16{};
  CanvasInputState& in = CanvasInput(ed);
  in.bHandlesShown = 0;
  in.nHotHandle = -1;
  ed.sel.bObjectPicked = 0;
  ed.sel.bFromPicked = 0;
  ed.sel.bToPicked = 0;
  UpdateGroupItems(ed, true);
  DisableTextBox(ed);
}

// Shows the state a history move left: the page remade when its size
// changed, the changed area (or all of it) redrawn.
void Show(Editor& ed, const HistoryStep& step, bool after) {
  DropSelection(ed);
  const PageDefinition& was = after ? step.pageBefore : step.pageAfter;
  const bool sizeChanged =
      step.pageChanged && (was.width != ed.PageDef.width || was.height != ed.PageDef.height);
  if (sizeChanged && CreatePageBitmap(ed)) ed.Host().PageChanged();
  if (step.defaultsChanged) {
    SyncOptionMenu(ed);
    ShowOptionsSummary(ed);
  }
  if (step.pageChanged || step.defaultsChanged) {
    RedrawWholePage(ed);
  } else {
    ed.sel.rcUpdate = step.area;
    // Only what the step changed, where it was and where it goes.
    StepParts(ed, step, &ed.sel.updateParts);
    RedrawStep(ed, step.id, after);
  }
  // The redraw computes the drawn boxes again; the records keep exactly
  // the bytes they had at that point of the history.
  ed.store.Apply(step.store, after);
  ed.doc.bSaved = ed.history.AtSaved() ? 1 : 0;
}

}  // namespace

bool UndoChange(Editor& ed) {
  const HistoryStep* step = ed.history.Undo(ed);
  if (!step) return false;
  Show(ed, *step, false);
  return true;
}

bool RedoChange(Editor& ed) {
  const HistoryStep* step = ed.history.Redo(ed);
  if (!step) return false;
  Show(ed, *step, true);
  return true;
}

}  // namespace orv
