#include "shell/commands.h"

#include <QFileInfo>
#include <QProcess>
#include <QWidget>
#include <cstdlib>

#include "canvas/arrange.h"
#include "canvas/canvasproc.h"
#include "canvas/connectionedit.h"
#include "canvas/editcmds.h"
#include "canvas/objectedit.h"
#include "canvas/shapeedit.h"
#include "canvas/undo.h"
#include "canvas/zoom.h"
#include "dialogs/aboutdlg.h"
#include "dialogs/cobjlistdlg.h"
#include "dialogs/connectordlg.h"
#include "dialogs/fontdlg.h"
#include "dialogs/objlistdlg.h"
#include "dialogs/pagedlg.h"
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
#include "render/redraw.h"
#include "shell/filecmds.h"
#include "shell/helpwindow.h"
#include "shell/mainwindow.h"
#include "shell/menus.h"
#include "shell/shellstate.h"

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
  if (Shell(ed).startProgram) return Shell(ed).startProgram(program, args);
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

// Align and Space work on an area selection; 1 across, 0 down.
void AlignCommand(Editor& ed, int id) {
  if (ed.sel.bGroupSelected) AlignObjects(ed, id == kCmdAlignHorizontal ? 1 : 0);
}
void SpaceCommand(Editor& ed, int id) {
  if (ed.sel.bGroupSelected) SpaceObjects(ed, id == kCmdSpaceHorizontal ? 1 : 0);
}

// Shape > (kind): a new shape filling the area selection.
void ShapeCommand(Editor& ed, int id) {
  if (!ed.sel.bGroupSelected) return;
  ShapeFromSelection(ed, id);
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
    if (MainWindow* w = Shell(ed).window) w->ShowRulers(false);
  } else {
    CheckMenuItem(ed, kCmdRuler, true);
    EnableMenuItem(ed, kCmdRulerGuide, true);
    ed.view.bRuler = 1;
    if (MainWindow* w = Shell(ed).window) w->ShowRulers(true);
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
  Shell(ed).exitRequested = true;
  if (MainWindow* w = Shell(ed).window) w->Destroy();
}

bool ExitEditor(Editor& ed) {
  if (ed.Unsaved()) {
    int answer = AskWithCancel(ed, 1000);
    if (answer == IDCANCEL) return false;
    if (answer == IDYES) {
      Command(ed, kCmdSave);
      // A save that was cancelled or failed keeps the editor running, so
      // the changes are not lost.
      if (ed.Unsaved()) return false;
    }
  }
  DestroyEditor(ed);
  return true;
}

void ShowHelpIndex(Editor& ed, const char* anchor) {
  const std::string path = ed.res.szProgramDir + "orvan.html";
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

namespace {

void OpenRecent(Editor& ed, int id) { CommandOpenRecent(ed, id - kCmdOpenRecent); }

// Whether a command is an undo step. Those that change the diagram are;
// those that only show, store or print it, change the view or the
// libraries, or replace the diagram are not.
enum Effect : bool { kKeepsDiagram = false, kChangesDiagram = true };

// One row per command id: every id here is a command the table runs.
struct CommandDef {
  int id;
  Effect effect;
  void (*run)(Editor& ed, int id);
};

constexpr CommandDef kCommands[] = {
    // File.
    {kCmdNew, kKeepsDiagram, [](Editor& ed, int) { CommandNew(ed); }},
    {kCmdOpen, kKeepsDiagram, [](Editor& ed, int) { CommandOpen(ed); }},
    {kCmdOpenRecent + 0, kKeepsDiagram, OpenRecent},
    {kCmdOpenRecent + 1, kKeepsDiagram, OpenRecent},
    {kCmdOpenRecent + 2, kKeepsDiagram, OpenRecent},
    {kCmdOpenRecent + 3, kKeepsDiagram, OpenRecent},
    {kCmdOpenRecent + 4, kKeepsDiagram, OpenRecent},
    {kCmdOpenRecent + 5, kKeepsDiagram, OpenRecent},
    {kCmdOpenRecent + 6, kKeepsDiagram, OpenRecent},
    {kCmdOpenRecent + 7, kKeepsDiagram, OpenRecent},
    {kCmdSave, kKeepsDiagram, [](Editor& ed, int) { CommandSave(ed); }},
    {kCmdSaveAs, kKeepsDiagram, [](Editor& ed, int) { CommandSaveAs(ed); }},
    {kCmdPageSetup, kChangesDiagram, [](Editor& ed, int) { CommandPage(ed, kPageFormSetup); }},
    {kCmdExport, kKeepsDiagram, [](Editor& ed, int) { ExportCommand(ed); }},
    {kCmdPrint, kKeepsDiagram, [](Editor& ed, int) { PrintCommand(ed); }},
    {kCmdPrinterSetup, kKeepsDiagram, [](Editor& ed, int) { PrinterSetup(ed); }},
    {kCmdDos, kKeepsDiagram, [](Editor& ed, int) { StartTerminal(ed); }},
    {kCmdExit, kKeepsDiagram, [](Editor& ed, int) { ExitEditor(ed); }},

    // Edit. Undo and Redo move through the steps the others make.
    {kCmdUndo, kKeepsDiagram, [](Editor& ed, int) { if (UndoChange(ed)) ShowOptionsSummary(ed); }},
    {kCmdRedo, kKeepsDiagram, [](Editor& ed, int) { if (RedoChange(ed)) ShowOptionsSummary(ed); }},
    {kCmdClear, kChangesDiagram, [](Editor& ed, int) { EditClear(ed); }},
    {kCmdCut, kChangesDiagram, [](Editor& ed, int) { EditCut(ed); }},
    {kCmdPaste, kChangesDiagram, [](Editor& ed, int) { EditPaste(ed); }},
    {kCmdCopy, kChangesDiagram, [](Editor& ed, int) { EditCopy(ed); }},
    {kCmdRefresh, kKeepsDiagram, [](Editor& ed, int) { RedrawWholePage(ed); }},
    {kCmdCenter, kChangesDiagram, [](Editor& ed, int) { EditCenter(ed); }},
    {kCmdAlignMarker, kChangesDiagram, [](Editor& ed, int) { ed.sel.hMarkerObject = ed.sel.hSelObject; }},
    {kCmdRefer, kChangesDiagram,
     [](Editor& ed, int) {
       ReferGroup(ed);
       UpdateGroupItems(ed, true);
       ed.sel.bGroupSelected = 0;
     }},
    {kCmdAlignVertical, kChangesDiagram, AlignCommand},
    {kCmdAlignHorizontal, kChangesDiagram, AlignCommand},
    {kCmdSpaceVertical, kChangesDiagram, SpaceCommand},
    {kCmdSpaceHorizontal, kChangesDiagram, SpaceCommand},
    {kCmdSize, kChangesDiagram, [](Editor& ed, int) { EditSize(ed); }},
    {kCmdTemplate, kChangesDiagram, [](Editor& ed, int) { EditTemplate(ed); }},
    {kCmdGroupFont, kChangesDiagram, [](Editor& ed, int) { GroupFont(ed); }},

    // Shape.
    {kCmdShapeRectangle, kChangesDiagram, ShapeCommand},
    {kCmdShapeEllipse, kChangesDiagram, ShapeCommand},
    {kCmdShapeDiamond, kChangesDiagram, ShapeCommand},
    {kCmdShapeHexagon, kChangesDiagram, ShapeCommand},
    {kCmdShapeOctagon, kChangesDiagram, ShapeCommand},
    {kCmdShapeTriangleUp, kChangesDiagram, ShapeCommand},
    {kCmdShapeTriangleDown, kChangesDiagram, ShapeCommand},
    {kCmdShapeTriangleLeft, kChangesDiagram, ShapeCommand},
    {kCmdShapeTriangleRight, kChangesDiagram, ShapeCommand},

    // Options.
    {kCmdShapeDefault, kChangesDiagram, [](Editor& ed, int) { EditShape(ed, true, false); }},
    {kCmdUseDefaultObject, kChangesDiagram, ToggleOption},
    {kCmdUseDefaultConnection, kChangesDiagram, ToggleOption},
    {kCmdUseDefaultShape, kChangesDiagram, ToggleOption},
    {kCmdTransparentText, kChangesDiagram, ToggleOption},
    {kCmdLockPosition, kChangesDiagram, ToggleOption},
    {kCmdShowConnection, kChangesDiagram, ToggleOption},
    {kCmdRulerGuide, kKeepsDiagram, ToggleOption},
    {kCmdAllowOverlap, kChangesDiagram, ToggleOption},

    // View. A picture chosen in the Object List arms tool -1 with it.
    {kCmdObjects, kKeepsDiagram, [](Editor& ed, int) { ChooseObject(ed); }},
    {kCmdToolBox, kKeepsDiagram, [](Editor& ed, int) { ToggleToolbox(ed); }},
    {kCmdRuler, kKeepsDiagram, [](Editor& ed, int) { ToggleRuler(ed); }},
    {kCmdZoom100, kKeepsDiagram, [](Editor& ed, int) { SetViewMode(ed, 0); }},
    {kCmdZoom50, kKeepsDiagram, [](Editor& ed, int) { SetViewMode(ed, 1); }},
    {kCmdViewToggle, kKeepsDiagram, [](Editor& ed, int) { SetViewMode(ed, ed.view.nViewMode == 1 ? 0 : 1); }},

    // Configuration.
    {kCmdFontDefault, kChangesDiagram,
     [](Editor& ed, int) { EditTextStyle(ed, ed.DefaultDef.style, kFontDefault); }},
    {kCmdConfigureToolBox, kKeepsDiagram, [](Editor& ed, int) { ConfigureToolbox(ed); }},
    {kCmdObjectList, kKeepsDiagram, [](Editor& ed, int) { ConfigureObjects(ed); }},
    {kCmdConnectionDefault, kChangesDiagram, [](Editor& ed, int) { ConnectionDefault(ed); }},
    {kCmdConnectorList, kKeepsDiagram, [](Editor& ed, int) { ConfigureConnectors(ed); }},

    // Help.
    {kCmdHelpIndex, kKeepsDiagram, [](Editor& ed, int) { ShowHelpIndex(ed); }},
    {kCmdUsingHelp, kKeepsDiagram, [](Editor& ed, int) { ShowHelpIndex(ed, "using-help"); }},
    {kCmdAbout, kKeepsDiagram, [](Editor& ed, int) { ShowAbout(ed); }},
};

const CommandDef* FindCommand(int id) {
  for (const CommandDef& c : kCommands)
    if (c.id == id) return &c;
  return nullptr;
}

}  // namespace

bool IsConnectedCommand(int id) { return FindCommand(id) != nullptr; }

void Command(Editor& ed, int id) {
  if (Shell(ed).onCommand) Shell(ed).onCommand(id);
  const CommandDef* command = FindCommand(id);
  // Each command that changes the diagram is one undo step.
  const bool step = command && command->effect == kChangesDiagram;
  if (step) ed.history.Begin(ed, PageWriteStamp(ed));
  if (command) command->run(ed, id);
  if (step) ed.history.End(ed);
  UpdateUndoItems(ed);
  if (!Shell(ed).exitRequested)
    if (MainWindow* w = Shell(ed).window) w->FocusCanvas();
}

}  // namespace orv
