#include "shell/commands.h"

#include <QFileInfo>
#include <QProcess>
#include <QWidget>
#include <cstdlib>

#include "canvas/arrange.h"
#include "canvas/canvasproc.h"
#include "canvas/editcmds.h"
#include "canvas/redraw.h"
#include "canvas/undo.h"
#include "canvas/zoom.h"
#include "dialogs/aboutdlg.h"
#include "dialogs/canvasdialogs.h"
#include "dialogs/cobjlistdlg.h"
#include "dialogs/connectdlg.h"
#include "dialogs/connectordlg.h"
#include "dialogs/encydlg.h"
#include "dialogs/fontdlg.h"
#include "dialogs/objlistdlg.h"
#include "dialogs/pagedlg.h"
#include "dialogs/shapedlg.h"
#include "dialogs/sizingdlg.h"
#include "dialogs/structdlg.h"
#include "dialogs/toolboxselectdlg.h"
#include "editor/commandids.h"
#include "editor/diagramio.h"
#include "editor/editblock.h"
#include "editor/editor.h"
#include "editor/menustate.h"
#include "editor/messages.h"
#include "editor/pagebitmap.h"
#include "editor/status.h"
#include "editor/windowhost.h"
#include "objects/toolbox.h"
#include "output/export.h"
#include "output/print.h"
#include "platform/ansi.h"
#include "platform/dialog.h"
#include "platform/pagesurface.h"
#include "shell/filecmds.h"
#include "shell/helpwindow.h"
#include "shell/menus.h"

namespace orv {

namespace {

i16* OptionFlag(Editor& ed, int id) {
  DefaultDefinition& d = ed.DefaultDef;
  switch (id) {
    case kCmdUseDefaultObject: return &d.bUseDefaultObject;
    case kCmdUseDefaultConnection: return &d.bUseDefaultConnection;
    case kCmdUseDefaultShape: return &d.bUseDefaultShape;
    case kCmdTransparentText: return &d.bTransparentText;
    case kCmdLockPosition: return &d.bLockPosition;
    case kCmdShowConnection: return &d.bShowConnection;
    case kCmdAllowOverlap: return &d.bAllowOverlap;
    case kCmdRulerGuide: return &ed.view.bRulerGuide;
    default: return nullptr;
  }
}

bool StartProgram(Editor& ed, const std::string& program, const std::vector<std::string>& args) {
  if (ed.shell.startProgram) return ed.shell.startProgram(program, args);
  QStringList list;
  for (const std::string& a : args) list << QString::fromStdString(a);
  return QProcess::startDetached(QString::fromStdString(program), list);
}

// Edit > Font: one text style for the selected objects and the connections
// that meet the area. Cancel changes no style; the selection ends either
// way.
void GroupFont(Editor& ed) {
  if (!ed.sel.bGroupSelected) return;
  TextStyle style = ed.GroupStyle;
  if (EditTextStyle(ed, style, kFontGroup) == 1) {
    ApplyGroupStyle(ed, style);
    return;
  }
  ed.Host().InvalidateCanvas(nullptr, false);
  DropGroupSelection(ed);
}

// Commands that change the diagram are undo steps; those that only show,
// store or print it, change the view or the libraries, or replace the
// diagram are not.
bool ChangesDiagram(int id) {
  switch (id) {
    case kCmdNew: case kCmdOpen: case kCmdSave: case kCmdSaveAs: case kCmdExport:
    case kCmdPrint: case kCmdPrinterSetup: case kCmdDos: case kCmdExit:
    case kCmdRefresh: case kCmdRuler: case kCmdZoom100: case kCmdZoom50: case kCmdViewToggle:
    case kCmdRulerGuide: case kCmdObjects: case kCmdToolBox: case kCmdConfigureToolBox:
    case kCmdObjectList: case kCmdConnectorList: case kCmdHelpIndex: case kCmdUsingHelp:
    case kCmdAbout:
      return false;
    default:
      return true;
  }
}

}  // namespace

void ToggleOption(Editor& ed, int id) {
  i16* flag = OptionFlag(ed, id);
  if (!flag) return;
  *flag = *flag ? 0 : 1;
  CheckMenuItem(ed, id, *flag != 0);
  switch (id) {
    case kCmdUseDefaultObject:
      EnableMenuItem(ed, kCmdToolBox, *flag == 0);
      ShowOptionsSummary(ed);
      break;
    case kCmdUseDefaultConnection:
    case kCmdUseDefaultShape:
    case kCmdLockPosition:
      ShowOptionsSummary(ed);
      break;
    case kCmdTransparentText:
      RedrawWholePage(ed);
      ed.doc.bSaved = 0;
      ShowOptionsSummary(ed);
      break;
    default:
      break;
  }
}

void ToggleRuler(Editor& ed) {
  if (ed.view.bRuler) {
    CheckMenuItem(ed, kCmdRuler, false);
    EnableMenuItem(ed, kCmdRulerGuide, false);
    ed.view.bRuler = 0;
    ed.Host().ShowRulers(false);
  } else {
    CheckMenuItem(ed, kCmdRuler, true);
    EnableMenuItem(ed, kCmdRulerGuide, true);
    ed.view.bRuler = 1;
    ed.Host().ShowRulers(true);
  }
  ed.Host().LayoutCanvas();
  ed.Host().InvalidateCanvas(nullptr, false);
  ed.Host().ScrollBarsChanged();
}

void DestroyEditor(Editor& ed) {
  ed.history.Clear(ed);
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
      Command(ed, kCmdSave);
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
  if (!QFileInfo(PathToQString(path)).isFile() ||
      !ShowHelpWindow(static_cast<QWidget*>(ed.dialogs->Parent()), path, anchor))
    ShowMessage(ed, 5296);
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
    case kCmdUndo: case kCmdRedo:
    case kCmdNew: case kCmdOpen: case kCmdSave: case kCmdSaveAs: case kCmdPageSetup:
    case kCmdExport: case kCmdPrint: case kCmdPrinterSetup:
    case kCmdDos: case kCmdExit:
    case kCmdClear: case kCmdCut: case kCmdPaste: case kCmdCopy:
    case kCmdRefresh: case kCmdCenter: case kCmdAlignMarker: case kCmdGroupFont:
    case kCmdAlignVertical: case kCmdAlignHorizontal: case kCmdSpaceVertical: case kCmdSpaceHorizontal:
    case kCmdSize: case kCmdTemplate:
    case kCmdUseDefaultObject: case kCmdUseDefaultConnection: case kCmdUseDefaultShape:
    case kCmdTransparentText: case kCmdLockPosition: case kCmdShowConnection: case kCmdRulerGuide:
    case kCmdAllowOverlap:
    case kCmdRuler: case kCmdZoom100: case kCmdZoom50: case kCmdViewToggle:
    case kCmdObjects: case kCmdToolBox: case kCmdRefer:
    case kCmdFontDefault: case kCmdConfigureToolBox: case kCmdObjectList:
    case kCmdConnectionDefault: case kCmdConnectorList:
    case kCmdHelpIndex: case kCmdUsingHelp: case kCmdAbout:
    case kCmdShapeRectangle: case kCmdShapeEllipse: case kCmdShapeDiamond: case kCmdShapeHexagon:
    case kCmdShapeOctagon: case kCmdShapeTriangleUp: case kCmdShapeTriangleDown:
    case kCmdShapeTriangleLeft: case kCmdShapeTriangleRight:
    case kCmdShapeDefault:
      return true;
    default:
      return false;
  }
}

void Command(Editor& ed, int id) {
  ed.shell.commandTrace.push_back(id);
  // Each command is one undo step (Undo and Redo move through them).
  if (id == kCmdUndo || id == kCmdRedo) {
    if (id == kCmdUndo ? UndoChange(ed) : RedoChange(ed)) ShowOptionsSummary(ed);
    ed.Host().FocusCanvas();
    return;
  }
  const bool step = ChangesDiagram(id);
  if (step) ed.history.Begin(ed);
  RunCommand(ed, id);
  if (step) ed.history.End(ed);
  if (!ed.shell.exitRequested) ed.Host().FocusCanvas();
}

void RunCommand(Editor& ed, int id) {
  switch (id) {
    // File.
    case kCmdNew: CommandNew(ed); break;
    case kCmdOpen: CommandOpen(ed); break;
    case kCmdSave: CommandSave(ed); break;
    case kCmdSaveAs: CommandSaveAs(ed); break;
    case kCmdPageSetup: PageDialog(ed, kPageFormSetup); break;
    case kCmdExport: ExportCommand(ed); break;
    case kCmdPrint: PrintCommand(ed); break;
    case kCmdPrinterSetup: PrinterSetup(ed); break;
    case kCmdDos: StartTerminal(ed); break;
    case kCmdExit: ExitEditor(ed); break;

    // Edit.
    case kCmdClear: EditClear(ed); break;
    case kCmdCut: EditCut(ed); break;
    case kCmdPaste: EditPaste(ed); break;
    case kCmdCopy: EditCopy(ed); break;
    case kCmdRefresh: RedrawWholePage(ed); break;
    case kCmdCenter: EditCenter(ed); break;
    case kCmdAlignMarker: ed.sel.hMarkerObject = ed.sel.hSelObject; break;
    case kCmdRefer:
      ReferGroup(ed);
      UpdateGroupItems(ed, true);
      ed.sel.bGroupSelected = 0;
      break;

    // Shape: a new shape filling the area selection.
    case kCmdShapeRectangle: case kCmdShapeEllipse: case kCmdShapeDiamond: case kCmdShapeHexagon:
    case kCmdShapeOctagon: case kCmdShapeTriangleUp: case kCmdShapeTriangleDown:
    case kCmdShapeTriangleLeft: case kCmdShapeTriangleRight: {
      if (!ed.sel.bGroupSelected) break;
      DialogsForCanvas dialogs(ed);
      ShapeFromSelection(ed, dialogs, id);
      break;
    }
    case kCmdAlignVertical: case kCmdAlignHorizontal:
      if (ed.sel.bGroupSelected) AlignObjects(ed, id == kCmdAlignHorizontal ? 1 : 0);
      break;
    case kCmdSpaceVertical: case kCmdSpaceHorizontal:
      if (ed.sel.bGroupSelected) SpaceObjects(ed, id == kCmdSpaceHorizontal ? 1 : 0);
      break;
    case kCmdSize: EditSize(ed); break;
    case kCmdTemplate: EditTemplate(ed); break;
    case kCmdGroupFont: GroupFont(ed); break;

    // Options.
    case kCmdShapeDefault: EditShape(ed, true, false); break;
    case kCmdUseDefaultObject: case kCmdUseDefaultConnection: case kCmdUseDefaultShape:
    case kCmdTransparentText: case kCmdLockPosition: case kCmdShowConnection: case kCmdRulerGuide:
    case kCmdAllowOverlap:
      ToggleOption(ed, id);
      break;

    // View.
    // A picture chosen in the Object List arms tool -1 with it.
    case kCmdObjects: ChooseObject(ed); break;
    case kCmdToolBox: ToggleToolbox(ed); break;
    case kCmdRuler: ToggleRuler(ed); break;
    case kCmdZoom100: SetViewMode(ed, 0); break;
    case kCmdZoom50: SetViewMode(ed, 1); break;
    case kCmdViewToggle: RunCommand(ed, ed.view.nViewMode == 1 ? kCmdZoom100 : kCmdZoom50); break;

    // Configuration.
    case kCmdFontDefault: EditTextStyle(ed, ed.DefaultDef.style, kFontDefault); break;
    case kCmdConfigureToolBox: ConfigureToolbox(ed); break;
    case kCmdObjectList: ConfigureObjects(ed); break;
    case kCmdConnectionDefault: ConnectionDefault(ed); break;
    case kCmdConnectorList: ConfigureConnectors(ed); break;

    // Help.
    case kCmdHelpIndex: ShowHelpIndex(ed); break;
    case kCmdUsingHelp: ShowHelpIndex(ed, "using-help"); break;
    case kCmdAbout: ShowAbout(ed); break;

    default:
      break;
  }
}

}  // namespace orv
