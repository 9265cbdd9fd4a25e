#include "shell/commands.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>
#include <QUrl>
#include <cstdlib>

#include "canvas/redraw.h"
#include "dialogs/aboutdlg.h"
#include "dialogs/pagedlg.h"
#include "editor/diagramio.h"
#include "editor/editblock.h"
#include "editor/editor.h"
#include "editor/menustate.h"
#include "editor/messages.h"
#include "editor/pagebitmap.h"
#include "editor/status.h"
#include "editor/windowhost.h"
#include "platform/ansi.h"
#include "platform/dialog.h"
#include "platform/pagesurface.h"
#include "shell/filecmds.h"
#include "shell/menus.h"

namespace orv {

namespace {

i16* OptionFlag(Editor& ed, int id) {
  DefaultDefinition& d = ed.DefaultDef;
  switch (id) {
    case 4028: return &d.bUseDefaultObject;
    case 4020: return &d.bUseDefaultConnection;
    case 4025: return &d.bUseDefaultShape;
    case 4030: return &d.bTransparentText;
    case 1520: return &d.bLockPosition;
    case 5030: return &d.bShowConnection;
    case 4015: return &d.bAllowOverlap;
    case 5020: return &ed.view.bRulerGuide;
    default: return nullptr;
  }
}

bool OpenUrl(Editor& ed, const std::string& url) {
  if (ed.shell.openUrl) return ed.shell.openUrl(url);
  return QDesktopServices::openUrl(QUrl(QString::fromStdString(url)));
}

bool StartProgram(Editor& ed, const std::string& program, const std::vector<std::string>& args) {
  if (ed.shell.startProgram) return ed.shell.startProgram(program, args);
  QStringList list;
  for (const std::string& a : args) list << QString::fromStdString(a);
  return QProcess::startDetached(QString::fromStdString(program), list);
}

}  // namespace

void ToggleOption(Editor& ed, int id) {
  i16* flag = OptionFlag(ed, id);
  if (!flag) return;
  *flag = *flag ? 0 : 1;
  CheckMenuItem(ed, id, *flag != 0);
  switch (id) {
    case 4028:
      EnableMenuItem(ed, 2010, *flag == 0);
      ShowOptionsSummary(ed);
      break;
    case 4020:
    case 4025:
    case 1520:
      ShowOptionsSummary(ed);
      break;
    case 4030:
      RedrawWholePage(ed);
      ed.doc.bSaved = 0;
      ShowOptionsSummary(ed);
      break;
    default:
      break;
  }
}

void SetViewMode(Editor& ed, int mode) {
  ed.view.nScrollX = 0;
  ed.view.nScrollY = 0;
  ed.view.nViewMode = static_cast<i16>(mode);
  ed.Host().LayoutCanvas();
  ed.Host().ScrollBarsChanged();
  RedrawWholePage(ed);
  EnableMenuItem(ed, 5010, mode != 0);
  EnableMenuItem(ed, 5015, mode == 0);
  ed.Host().InvalidateRulers();
}

void ToggleRuler(Editor& ed) {
  if (ed.view.bRuler) {
    CheckMenuItem(ed, 2020, false);
    EnableMenuItem(ed, 5020, false);
    ed.view.bRuler = 0;
    ed.Host().ShowRulers(false);
  } else {
    CheckMenuItem(ed, 2020, true);
    EnableMenuItem(ed, 5020, true);
    ed.view.bRuler = 1;
    ed.Host().ShowRulers(true);
  }
  ed.Host().LayoutCanvas();
  ed.Host().InvalidateCanvas(nullptr, false);
  ed.Host().ScrollBarsChanged();
}

void DestroyEditor(Editor& ed) {
  FreeAllObjects(ed);
  FreeAllConnections(ed);
  FreeAllShapes(ed);
  ed.page.reset();
  EmptyEditBlock(ed);
  ed.shell.exitRequested = true;
  ed.Host().Destroy();
}

bool ExitEditor(Editor& ed) {
  if (ed.doc.bSaved == 0) {
    int answer = AskWithCancel(ed, 1000);
    if (answer == IDCANCEL) return false;
    if (answer == IDYES) {
      Command(ed, 1020);
      // A save that was cancelled or failed keeps the editor running, so
      // the changes are not lost.
      if (ed.doc.bSaved == 0) return false;
    }
  }
  DestroyEditor(ed);
  return true;
}

void ShowHelpIndex(Editor& ed, const char* anchor) {
  const std::string path = ed.doc.szProgramDir + "orvan.html";
  if (!QFileInfo(PathToQString(path)).isFile()) {
    ShowMessage(ed, 5296);
    return;
  }
  QUrl url = QUrl::fromLocalFile(PathToQString(path));
  if (anchor) url.setFragment(QString::fromLatin1(anchor));
  if (!OpenUrl(ed, url.toString().toStdString()))
    ShowText(ed, 5000, "Unable to start the help viewer");
}

void StartTerminal(Editor& ed) {
  // The user's choice first, then the usual terminal emulators.
  std::vector<std::string> candidates;
  if (const char* t = std::getenv("TERMINAL"); t && *t) candidates.push_back(t);
  for (const char* t : {"x-terminal-emulator", "gnome-terminal", "konsole", "xfce4-terminal", "xterm"})
    candidates.push_back(t);
  for (const std::string& program : candidates)
    if (StartProgram(ed, program, {})) return;
  ShowText(ed, 5000, "Unable to start a terminal");
}

bool IsConnectedCommand(int id) {
  switch (id) {
    case 1000: case 1010: case 1020: case 1030: case 1060: case 1070: case 1080:
    case 1518: case 1535:
    case 4028: case 4020: case 4025: case 4030: case 1520: case 5030: case 5020: case 4015:
    case 2020: case 5010: case 5015: case 5040:
    case 9010: case 9030: case 9040:
      return true;
    default:
      return false;
  }
}

void Command(Editor& ed, int id) {
  ed.shell.commandTrace.push_back(id);
  switch (id) {
    // File.
    case 1000: CommandNew(ed); break;
    case 1010: CommandOpen(ed); break;
    case 1020: CommandSave(ed); break;
    case 1030: CommandSaveAs(ed); break;
    case 1060: PageDialog(ed, 1060); break;
    case 1070: StartTerminal(ed); break;
    case 1080: ExitEditor(ed); return;

    // Edit.
    case 1518: RedrawWholePage(ed); break;
    case 1535: ed.sel.hMarkerObject = ed.sel.hSelObject; break;

    // Options.
    case 4028: case 4020: case 4025: case 4030: case 1520: case 5030: case 5020: case 4015:
      ToggleOption(ed, id);
      break;

    // View.
    case 2020: ToggleRuler(ed); break;
    case 5010: SetViewMode(ed, 0); break;
    case 5015: SetViewMode(ed, 1); break;
    case 5040: Command(ed, ed.view.nViewMode == 1 ? 5010 : 5015); return;

    // Help.
    case 9010: ShowHelpIndex(ed); break;
    case 9030: ShowHelpIndex(ed, "using-help"); break;
    case 9040: ShowAbout(ed); break;

    default:
      break;
  }
  if (!ed.shell.exitRequested) ed.Host().FocusCanvas();
}

}  // namespace orv
