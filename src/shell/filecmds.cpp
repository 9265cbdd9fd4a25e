#include "shell/filecmds.h"

#include "diagram/diagramfile.h"
#include "shell/editor.h"
#include "shell/pagedlg.h"
#include "shell/windowhost.h"

namespace orv {

int CommandNew(Editor& ed) {
  if (!SaveChangesFirst(ed, ed.windows ? ed.windows->MainWidget() : nullptr)) return 0;
  ed.PageDef.style = ed.DefaultDef.style;
  return PageDialog(ed, kPageFormNew);
}

}  // namespace orv
