#include "shell/filecmds.h"

#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "canvas/opendiagram.h"
#include "canvas/selection.h"
#include "dialogs/opendlg.h"
#include "dialogs/passworddlg.h"
#include "dialogs/pagedlg.h"
#include "editor/diagramio.h"
#include "editor/editor.h"
#include "editor/messages.h"
#include "editor/pagebitmap.h"
#include "render/redraw.h"
#include "shell/shellstate.h"

namespace orv {

int CommandNew(Editor& ed) {
  if (!SaveChangesFirst(ed)) return 0;
  // The dialog starts the new page from the default text style on its own
  // copy: Cancel leaves the open diagram's page as it was.
  return CommandPage(ed, kPageFormNew);
}

int CommandPage(Editor& ed, int form) {
  const Rect16 oldText = ed.doc.PageDef.textRect;
  PageDefinition page;
  bool fontOk = false;
  const int result = AskPage(ed, form, ed.doc.PageDef, ed.doc.DefaultDef.style, &page, &fontOk);
  // Its font chosen with OK counts as a change, whatever the dialog ended with.
  if (fontOk) ed.doc.history.NoteChange();
  if (result == kIdOk) {
    ed.doc.PageDef = page;
    if (form == kPageFormNew) {
      // A new diagram starts a history of its own and has no file yet.
      ed.doc.history.Clear(ed);
      ed.doc.history.ForgetSaved();
      FreeAllObjects(ed);
      FreeAllConnections(ed);
      FreeAllShapes(ed);
      DropSelection(ed);
      ed.doc.bNamed = 0;
      ed.doc.szFileName = "Untitled";
      SetTitle(ed);
      CreatePageBitmap(ed);
    }
    ed.Host().InvalidateCanvas(nullptr, false);
    ed.view.nScrollX = 0;
    ed.view.nScrollY = 0;
    ed.Host().LayoutCanvas();
    ed.Host().ScrollBarsChanged();
  }
  // The page text's old area is drawn again.
  ed.sel.rcUpdate = oldText;
  RedrawPage(ed, false);
  return result;
}

int CommandOpen(Editor& ed) {
  if (!SaveChangesFirst(ed)) return 0;
  const auto open = [&ed](const std::string& path) { return OpenDiagramNamed(ed, path, PasswordDialogGate(ed)); };
  return RunFileDialog(ed, ed.files, FileDialogMode::Open, open).done ? 1 : 0;
}

int CommandOpenRecent(Editor& ed, int index) {
  const std::vector<std::string>& files = Shell(ed).recentFiles;
  if (index < 0 || index >= static_cast<int>(files.size())) return 0;
  const std::string path = files[static_cast<std::size_t>(index)];
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) {
    ShowMessageAbout(ed, 5296, path);
    if (Shell(ed).forgetRecentFile) Shell(ed).forgetRecentFile(path);
    return 0;
  }
  return CommandOpenFile(ed, path);
}

int CommandOpenFile(Editor& ed, const std::string& path) {
  if (!SaveChangesFirst(ed)) return 0;
  return OpenDiagramNamed(ed, path, PasswordDialogGate(ed)) ? 1 : 0;
}

int CommandSave(Editor& ed) {
  // Only a diagram that already has a file name is written directly.
  if (ed.doc.bNamed == 1) return SaveDiagram(ed);
  return CommandSaveAs(ed);
}

int CommandSaveAs(Editor& ed) { return SaveDiagramAs(ed); }

}  // namespace orv
