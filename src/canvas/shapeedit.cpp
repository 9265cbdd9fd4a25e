/*
 * Asks for a shape's settings and applies the choice to the default shape or to the stored one. A
 * stored shape is removed, replaced or left alone, with rcUpdate set to match, and is then
 * redrawn; the default shape returns early, with no redraw and no change noted.
 */
#include "canvas/shapeedit.h"

#include <utility>

#include "diagram/rects.h"
#include "dialogs/shapedlg.h"
#include "editor/editor.h"
#include "render/redraw.h"

namespace orv {

int EditShape(CanvasContext& cx, bool isDefault, bool deleteButton) {
  const Handle handle = cx.sel.hSelShape;
  const ShapeRecord* record = isDefault ? &cx.doc.DefaultDef.shape : std::as_const(cx.doc.store).Shape(handle);
  if (!record || !cx.dialogs) return kIdCancel;
  const ShapeChoice choice = AskShape(cx, *record, isDefault, deleteButton);
  if (isDefault) {
    if (choice.button == kIdOk) cx.doc.DefaultDef.shape = choice.shape;
    return choice.button;
  }
  if (choice.remove) {
    // Read before Unlink, since the record may not be used once its handle has left the chain.
    cx.sel.rcUpdate = record->rect;
    cx.doc.store.Unlink(ChainKind::Shapes, handle);
    cx.sel.hSelShape = 0;
  } else if (choice.button == kIdOk) {
    *cx.doc.store.Shape(handle) = choice.shape;
    cx.sel.rcUpdate = InflateRect16(choice.shape.rect, 40, 40);
  } else {
    cx.sel.rcUpdate = record->rect;
  }
  RedrawPage(cx, false);
  // The redrawn area counts as changed however the dialog ended.
  cx.doc.history.NoteChange();
  return choice.button;
}

}  // namespace orv
