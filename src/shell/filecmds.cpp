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
  return RunFileDialog(ed, FileDialogMode::Open).done ? 1 : 0;
}

int CommandSave(Editor& ed) {
  if (ed.doc.bNamed == 1) return SaveDiagram(ed);
  return CommandSaveAs(ed);
}

int CommandSaveAs(Editor& ed) {
  return RunFileDialog(ed, FileDialogMode::Save).done ? 1 : 0;
}

}  // namespace orv
