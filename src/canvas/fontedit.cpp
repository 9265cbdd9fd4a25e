#include "canvas/fontedit.h"

#include "dialogs/fontdlg.h"
#include "editor/editor.h"

namespace orv {

int EditTextStyle(Editor& ed, TextStyle& style, int kind) {
  if (AskTextStyle(ed, style, kind) != 1) return 0;
  ed.doc.history.NoteChange();
  return 1;
}

}  // namespace orv
