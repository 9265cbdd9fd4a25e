/*
 * Sets up a new editor's start state and empties the store's chains of objects, connections and
 * shapes. Each freeing also resets the selection fields tied to that chain, so that no later
 * command works on a record that is gone.
 */
#include "editor/editor.h"

#include <utility>

#include "platform/dialog.h"

namespace orv {

Editor::Editor() : dialogs(std::make_shared<DialogRunner>()) {}

Editor::~Editor() = default;

void Editor::ApplyStartValues() {
  TextStyle style = StartTextStyle(res.fonts);
  doc.DefaultDef = StartDefaultDefinition(style);
  doc.GroupStyle = style;
  doc.PageDef = StartPageDefinition(style);
}

void FreeAllObjects(CanvasContext& cx) {
  cx.doc.store.FreeChain(ChainKind::Objects);
  cx.sel.hSelObject = 0;
  cx.sel.hMarkerObject = 0;  // its handle may be given to a new object
  cx.sel.nCurrentTool = 0;
  cx.sel.bObjectPicked = 0;
  cx.sel.bFromPicked = 0;
  cx.sel.bToPicked = 0;
  cx.sel.bDragged = 0;
}

void FreeAllConnections(CanvasContext& cx) {
  cx.doc.store.FreeChain(ChainKind::Connections);
  cx.sel.hSelConnection = 0;
  cx.sel.hFromObject = 0;
  cx.sel.hToObject = 0;
}

void FreeAllShapes(CanvasContext& cx) {
  cx.doc.store.FreeChain(ChainKind::Shapes);
  cx.sel.hSelShape = 0;
}

// The callback looks the shape up by its handle, so it has to run while the record can still be
// read. The handle is cleared last, since Unlink takes it.
void DeleteSelectedShape(CanvasContext& cx) {
  cx.doc.store.Unlink(ChainKind::Shapes, cx.sel.hSelShape, [&cx](Handle h) {
    if (cx.sel.bCutMode == 1) {
      if (const ShapeRecord* s = std::as_const(cx.doc.store).Shape(h)) AddShapeToBlock(cx.editBlock, cx.res, *s);
    }
  });
  cx.sel.hSelShape = 0;
}

}  // namespace orv
