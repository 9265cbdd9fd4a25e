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

void FreeAllObjects(Editor& ed) {
  ed.doc.store.FreeChain(ChainKind::Objects);
  ed.sel.hSelObject = 0;
  ed.sel.hMarkerObject = 0;  // its handle may be given to a new object
  ed.sel.nCurrentTool = 0;
  ed.sel.bObjectPicked = 0;
  ed.sel.bFromPicked = 0;
  ed.sel.bToPicked = 0;
  ed.sel.bDragged = 0;
}

void FreeAllConnections(Editor& ed) {
  ed.doc.store.FreeChain(ChainKind::Connections);
  ed.sel.hSelConnection = 0;
  ed.sel.hFromObject = 0;
  ed.sel.hToObject = 0;
}

void FreeAllShapes(Editor& ed) {
  ed.doc.store.FreeChain(ChainKind::Shapes);
  ed.sel.hSelShape = 0;
}

void DeleteSelectedShape(Editor& ed) {
  ed.doc.store.Unlink(ChainKind::Shapes, ed.sel.hSelShape, [&ed](Handle h) {
    if (ed.sel.bCutMode == 1) {
      if (const ShapeRecord* s = std::as_const(ed.doc.store).Shape(h)) AddShapeToBlock(ed, *s);
    }
  });
  ed.sel.hSelShape = 0;
}

}  // namespace orv
