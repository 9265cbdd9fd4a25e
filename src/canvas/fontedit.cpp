/*
 * Puts a style through the font dialog and records a change only when OK ended it.
 */
#include "canvas/fontedit.h"

#include "dialogs/fontdlg.h"
#include "editor/editor.h"

namespace orv {

int EditTextStyle(CanvasContext& cx, TextStyle& style, int kind) {
  if (AskTextStyle(cx, style, kind) != 1) return 0;
  cx.doc.history.NoteChange();
  return 1;
}

}  // namespace orv
