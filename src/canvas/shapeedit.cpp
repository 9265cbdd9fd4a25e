#include "canvas/shapeedit.h"

#include <utility>

#include "diagram/rects.h"
#include "dialogs/shapedlg.h"
#include "editor/editor.h"
#include "render/redraw.h"

namespace orv {

int EditShape(Editor& ed, bool isDefault, bool deleteButton) {
  const Handle handle = ed.sel.hSelShape;
  const ShapeRecord* record = isDefault ? &ed.doc.DefaultDef.shape : std::as_const(ed.doc.store).Shape(handle);
  if (!record || !ed.dialogs) return kIdCancel;
  const ShapeChoice choice = AskShape(ed, *record, isDefault, deleteButton);
  if (isDefault) {
    if (choice.button == kIdOk) ed.doc.DefaultDef.shape = choice.shape;
    return choice.button;
  }
  if (choice.remove) {
    ed.sel.rcUpdate = record->rect;
    ed.doc.store.Unlink(ChainKind::Shapes, handle);
    ed.sel.hSelShape = 0;
  } else if (choice.button == kIdOk) {
    *ed.doc.store.Shape(handle) = choice.shape;
    ed.sel.rcUpdate = InflateRect16(choice.shape.rect, 40, 40);
  } else {
    ed.sel.rcUpdate = record->rect;
  }
  RedrawPage(ed, false);
  // The redrawn area counts as changed however the dialog ended.
  ed.doc.history.NoteChange();
  return choice.button;
}

}  // namespace orv
