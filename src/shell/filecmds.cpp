#include "shell/filecmds.h"

#include "dialogs/opendlg.h"
#include "dialogs/pagedlg.h"
#include "editor/diagramio.h"
#include "editor/editor.h"

namespace orv {

int CommandNew(Editor& ed) {
  if (!SaveChangesFirst(ed)) return 0;
  ed.PageDef.style = ed.DefaultDef.style;
  return PageDialog(ed, kPageFormNew);
}

int CommandOpen(Editor& ed) {
  if (!SaveChangesFirst(ed)) return 0;
  ed.doc.nFileDialogMode = 0;
  bool opened = false;
  RunFileDialog(ed, opened);
  return opened ? 1 : 0;
}

int CommandSave(Editor& ed) {
  if (ed.doc.bNamed == 1) return SaveDiagram(ed);
  return CommandSaveAs(ed);
}

int CommandSaveAs(Editor& ed) {
  ed.doc.nFileDialogMode = 1;
  bool saved = false;
  RunFileDialog(ed, saved);
  return saved ? 1 : 0;
}

}  // namespace orv
