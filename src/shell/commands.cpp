/*
 * Holds the table of the editor's commands and runs them by id. Command looks up the row, brackets
 * the handler with an undo step when the row says it changes the diagram, then refreshes the
 * window's chrome and focus. Handlers are small functions or lambdas taking the editor and the id,
 * so one handler can serve several rows. Leaving the editor sets a flag in the shell state that
 * Command checks before it touches the window again.
 */
#include "shell/commands.h"

#include <sys/stat.h>

#include <QProcess>
#include <QWidget>
#include <cstdlib>
#include <span>

#include "canvas/arrange.h"
#include "canvas/canvasproc.h"
#include "canvas/connectionedit.h"
#include "canvas/editcmds.h"
#include "canvas/fontedit.h"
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

// Maps an option's id to the flag it switches, or nullptr for an id that is no option. All but the
// ruler guide live in the document's defaults; the guide belongs to the view, which is why its row
// keeps the diagram while the others change it.
i16* OptionFlag(Editor& ed, int id) {
  DefaultDefinition& d = ed.doc.DefaultDef;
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

// Returns whether the program started, which lets StartTerminal go on to its next candidate.
bool StartProgram(Editor& ed, const std::string& program, const std::vector<std::string>& args) {
  // When set, the shell's hook takes the place of QProcess entirely, its result included.
  // Otherwise the program is started detached and outlives the editor.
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
  // A copy, so that what the dialog edits reaches the diagram only through ApplyGroupStyle below.
  TextStyle style = ed.doc.GroupStyle;
  if (EditTextStyle(ed, style, kFontGroup) == 1) {
    ApplyGroupStyle(ed, style);
    return;
  }
  // Reached when the dialog did not end with 1. The accepted path has returned already and leaves
  // the selection to ApplyGroupStyle.
  ed.Host().InvalidateCanvas(nullptr, false);
  DropGroupSelection(ed.sel);
}

// Align and Space work on an area selection; 1 across, 0 down.
void AlignCommand(Editor& ed, int id) {
  // Without an area selection the command does nothing. The id tells the two menu items apart,
  // since both rows share this handler.
  if (ed.sel.bGroupSelected) AlignObjects(ed, id == kCmdAlignHorizontal ? 1 : 0);
}
void SpaceCommand(Editor& ed, int id) {
  if (ed.sel.bGroupSelected) SpaceObjects(ed, id == kCmdSpaceHorizontal ? 1 : 0);
}

// Shape > (kind): a new shape filling the area selection.
void ShapeCommand(Editor& ed, int id) {
  if (!ed.sel.bGroupSelected) return;
  // The id is passed on because it carries the kind of shape; the nine shape rows differ in
  // nothing else that reaches this function.
  ShapeFromSelection(ed, id);
}

}  // namespace

// Flips one option and refreshes what shows it. It has the signature of a table handler, so the
// option rows name it directly; an id without a flag is ignored.
void ToggleOption(Editor& ed, int id) {
  i16* flag = OptionFlag(ed, id);
  if (!flag) return;
  *flag = *flag ? 0 : 1;
  // Show Connection, Allow Overlap and Ruler Guide have no case of their own: their flag is
  // flipped and nothing is redrawn from here.
  switch (id) {
    case kCmdUseDefaultObject:
      ShowOptionsSummary(ed.sel);
      break;
    case kCmdUseDefaultConnection:
    case kCmdUseDefaultShape:
    case kCmdLockPosition:
      ShowOptionsSummary(ed.sel);
      break;
    case kCmdTransparentText:
      // Text already on the page was drawn with the old setting, so the whole page is drawn again.
      RedrawWholePage(ed);
      ShowOptionsSummary(ed.sel);
      break;
    default:
      break;
  }
}

// The flag is changed even when there is no main window; only the ruler widgets depend on one.
void ToggleRuler(Editor& ed) {
  if (ed.view.bRuler) {
    ed.view.bRuler = 0;
    if (MainWindow* w = Shell(ed).window) w->ShowRulers(false);
  } else {
    ed.view.bRuler = 1;
    if (MainWindow* w = Shell(ed).window) w->ShowRulers(true);
  }
  // Runs after the flag and the rulers have changed, so the canvas is laid out for the new state.
  // The repaint and the scroll bars come after it because they depend on the canvas size.
  ed.Host().LayoutCanvas();
  ed.Host().InvalidateCanvas(nullptr, false);
  ed.Host().ScrollBarsChanged();
}

// Frees the diagram and closes the window without asking; ExitEditor is the way in that offers to
// save first.
void DestroyEditor(Editor& ed) {
  // The history is given the editor to clear itself, so this comes while the objects, connections,
  // shapes and page still exist.
  ed.doc.history.Clear(ed);
  FreeAllObjects(ed);
  FreeAllConnections(ed);
  FreeAllShapes(ed);
  ed.page.reset();
  EmptyEditBlock(ed.editBlock);
  // Set before the window is destroyed, so that code still running further up, such as Command,
  // can see that the editor is ending.
  Shell(ed).exitRequested = true;
  if (MainWindow* w = Shell(ed).window) w->Destroy();
}

// Returns false when the editor goes on running: the user cancelled, or changes are still unsaved
// after a save. An unchanged diagram closes without a question.
bool ExitEditor(Editor& ed) {
  if (ed.doc.Unsaved()) {
    // Three ways on: Cancel stops here, Yes saves first, and No falls through to DestroyEditor and
    // gives up the changes.
    int answer = AskWithCancel(ed, 1000);
    if (answer == IDCANCEL) return false;
    if (answer == IDYES) {
      // Usually a Command within a Command, as Exit itself runs from the table. Both rows keep the
      // diagram, so no undo step is open around either.
      Command(ed, kCmdSave);
      // A save that was cancelled or failed keeps the editor running, so
      // the changes are not lost.
      if (ed.doc.Unsaved()) return false;
    }
  }
  DestroyEditor(ed);
  return true;
}

void ShowHelpIndex(Editor& ed, const char* anchor) {
  // The name is appended directly, so szProgramDir must already end with its separator.
  const std::string path = ed.res.szProgramDir + "orvan.html";
  // A web link of the help starts the browser only when the user says so.
  HelpLinkHandlers links;
  // The handlers hold the editor by reference, so it must outlive any use the help window makes of
  // them.
  links.confirm = [&ed](const std::string& url) { return AskNaming(ed, 1011, url) == IDYES; };
  // Set only when the shell has its own way to start programs; otherwise links.open stays empty.
  // The hook is looked up again when a link is opened, not copied here.
  if (Shell(ed).startProgram)
    links.open = [&ed](const std::string& url) { Shell(ed).startProgram("xdg-open", {url}); };
  // The conditions are tested left to right: a missing path or one that is no regular file, such
  // as a directory, gives the message without trying the help window. A window that fails to open
  // gives the same message.
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode) ||
      !ShowHelpWindow(static_cast<QWidget*>(ed.dialogs->Parent()), path, anchor, links))
    ShowMessage(ed, 5296);
}

// Returns 1 when a new toolbox was taken and 0 when the dialog ended otherwise, leaving the old
// table in place.
int ConfigureToolbox(Editor& ed) {
  const ToolboxChoice choice = AskToolbox(ed, ed.res.toolbox);
  if (choice.result != 1) return 0;
  // The toolbox belongs to the editor's resources, not to the document, so the command's row keeps
  // the diagram and makes no undo step.
  ed.res.toolbox = choice.table;
  return 1;
}

void StartTerminal(Editor& ed) {
  // The user's choice first, then the usual terminal emulators.
  std::vector<std::string> candidates;
  // An unset or empty TERMINAL is skipped, so no empty program name is tried.
  if (const char* t = std::getenv("TERMINAL"); t && *t) candidates.push_back(t);
  for (const char* t : {"x-terminal-emulator", "gnome-terminal", "konsole", "xfce4-terminal", "xterm"})
    candidates.push_back(t);
  // The first program that starts ends the search, so the order of the list is the order of
  // preference. The text below appears only when every candidate failed.
  for (const std::string& program : candidates)
    if (StartProgram(ed, program, {})) return;
  ShowText(ed, 5000, "Unable to start a terminal");
}

namespace {

// Turns the id back into a place in the list of recent diagrams: kCmdOpenRecent + 3 opens entry 3,
// counted from 0.
void OpenRecent(Editor& ed, int id) { CommandOpenRecent(ed, id - kCmdOpenRecent); }

// Short names for the effect column. The choice matters: a row marked as keeping the diagram gets
// no undo step from Command, so a handler that alters the document needs the other one.
constexpr Effect kKeepsDiagram = Effect::Keeps;
constexpr Effect kChangesDiagram = Effect::Changes;

// The status help of a command: string number id + 8010.
constexpr int Help(int id) { return id + 8010; }

// Packs the modifiers and the key into one int, so that rows can be compile-time constants. Unused
// places in a K stay 0.
constexpr int Key(QKeyCombination k) { return k.toCombined(); }
using K = std::array<int, 3>;
// A value-initialized slot, for the rows whose command has no toolbar button.
constexpr ToolbarSlot kNoButton{};

// Every command of the editor, in the order of the menu: the menu's popups
// and items, the accelerators, the toolbar's buttons and what each runs
// are all taken from here. A command's first keys are those of the
// accelerator table "ORVAN", then the desktop's standard keys it leaves
// free (Ctrl+C Copy, Ctrl+Q Exit, ...).
constexpr CommandRow kCommands[] = {
    // File.
    {kCmdNew, "&File", "&New...\tCtrl-N", false, K{Key(Qt::CTRL | Qt::Key_N)}, {0, 6004}, kKeepsDiagram,
     [](Editor& ed, int) { CommandNew(ed); }, Help(kCmdNew)},
    {kCmdOpen, "&File", "&Open...", false, K{Key(Qt::CTRL | Qt::SHIFT | Qt::Key_O)}, {37, 6002}, kKeepsDiagram,
     [](Editor& ed, int) { CommandOpen(ed); }, Help(kCmdOpen)},
    // The popup the window fills with the recent diagrams as it opens.
    {0, "&File|Open &Recent", nullptr, false, K{}, kNoButton, kKeepsDiagram, nullptr, 0},
    {kCmdSave, "&File", "&Save\tF3", false, K{Key(Qt::Key_F3), Key(Qt::CTRL | Qt::Key_S)}, {74, 6006},
     kKeepsDiagram, [](Editor& ed, int) { CommandSave(ed); }, Help(kCmdSave)},
    {kCmdSaveAs, "&File", "Save&As...", false, K{Key(Qt::CTRL | Qt::SHIFT | Qt::Key_S)}, kNoButton, kKeepsDiagram,
     [](Editor& ed, int) { CommandSaveAs(ed); }, Help(kCmdSaveAs)},
    {kCmdExport, "&File", "E&xport...", true, K{}, kNoButton, kKeepsDiagram,
     [](Editor& ed, int) { ExportCommand(ed); }, Help(kCmdExport)},
    {kCmdPrint, "&File", "&Print...", false, K{Key(Qt::CTRL | Qt::Key_P)}, {111, 6008}, kKeepsDiagram,
     [](Editor& ed, int) { PrintCommand(ed); }, Help(kCmdPrint)},
    {kCmdPrinterSetup, "&File", "Printer &Setup...", false, K{}, kNoButton, kKeepsDiagram,
     [](Editor& ed, int) { PrinterSetup(ed); }, Help(kCmdPrinterSetup)},
    {kCmdPageSetup, "&File", "Pa&ge Setup...", false, K{}, kNoButton, kChangesDiagram,
     [](Editor& ed, int) { CommandPage(ed, kPageFormSetup); }, Help(kCmdPageSetup)},
    {kCmdDos, "&File", "&Dos", true, K{}, kNoButton, kKeepsDiagram, [](Editor& ed, int) { StartTerminal(ed); },
     Help(kCmdDos)},
    {kCmdExit, "&File", "&Exit\tAlt-F4", true, K{Key(Qt::ALT | Qt::Key_F4), Key(Qt::CTRL | Qt::Key_Q)}, kNoButton,
     kKeepsDiagram, [](Editor& ed, int) { ExitEditor(ed); }, Help(kCmdExit)},

    // Edit. Undo and Redo move through the steps the others make.
    {kCmdUndo, "&Edit", "U&ndo\tCtrl+Z", false, K{Key(Qt::CTRL | Qt::Key_Z)}, kNoButton, kKeepsDiagram,
     [](Editor& ed, int) {
       // Options are undo steps too, so the summary is shown again once a step was taken back. The
       // row keeps the diagram because a step opened around UndoChange would record the undo as a
       // change of its own.
       if (UndoChange(ed)) ShowOptionsSummary(ed.sel);
     },
     Help(kCmdUndo)},
    {kCmdRedo, "&Edit", "Re&do\tCtrl+Y", false, K{Key(Qt::CTRL | Qt::Key_Y), Key(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)},
     kNoButton, kKeepsDiagram,
     [](Editor& ed, int) {
       // As with Undo: no step of its own, and the summary is shown only when there was something
       // to redo.
       if (RedoChange(ed)) ShowOptionsSummary(ed.sel);
     },
     Help(kCmdRedo)},
    {kCmdCut, "&Edit", "C&ut\tShift+Del", true, K{Key(Qt::SHIFT | Qt::Key_Delete), Key(Qt::CTRL | Qt::Key_X)},
     {188, 6014}, kChangesDiagram, [](Editor& ed, int) { EditCut(ed); }, Help(kCmdCut)},
    {kCmdCopy, "&Edit", "C&opy\tCtrl+Ins", false, K{Key(Qt::CTRL | Qt::Key_Insert), Key(Qt::CTRL | Qt::Key_C)},
     {151, 6012}, kChangesDiagram, [](Editor& ed, int) { EditCopy(ed); }, Help(kCmdCopy)},
    {kCmdPaste, "&Edit", "&Paste\tShift+Ins", false, K{Key(Qt::SHIFT | Qt::Key_Insert), Key(Qt::CTRL | Qt::Key_V)},
     {225, 6016}, kChangesDiagram, [](Editor& ed, int) { EditPaste(ed); }, Help(kCmdPaste)},
    {kCmdClear, "&Edit", "&Clear\tDel", false, K{Key(Qt::Key_Delete)}, kNoButton, kChangesDiagram,
     [](Editor& ed, int) { EditClear(ed); }, Help(kCmdClear)},
    {kCmdRefresh, "&Edit", "&Refresh", true, K{}, kNoButton, kKeepsDiagram,
     [](Editor& ed, int) { RedrawWholePage(ed); }, Help(kCmdRefresh)},
    {kCmdCenter, "&Edit", "C&enter", false, K{}, kNoButton, kChangesDiagram, [](Editor& ed, int) { EditCenter(ed); },
     Help(kCmdCenter)},
    {kCmdAlignMarker, "&Edit|&Align", "&Marker", false, K{}, kNoButton, kChangesDiagram,
     [](Editor& ed, int) { ed.sel.hMarkerObject = ed.sel.hSelObject; }, Help(kCmdAlignMarker)},
    {kCmdAlignVertical, "&Edit|&Align", "&Vertical", false, K{}, kNoButton, kChangesDiagram, AlignCommand,
     Help(kCmdAlignVertical)},
    {kCmdAlignHorizontal, "&Edit|&Align", "&Horizontal", false, K{}, kNoButton, kChangesDiagram, AlignCommand,
     Help(kCmdAlignHorizontal)},
    {kCmdSpaceVertical, "&Edit|&Space", "&Vertical", false, K{}, kNoButton, kChangesDiagram, SpaceCommand,
     Help(kCmdSpaceVertical)},
    {kCmdSpaceHorizontal, "&Edit|&Space", "&Horizontal", false, K{}, kNoButton, kChangesDiagram, SpaceCommand,
     Help(kCmdSpaceHorizontal)},
    {kCmdSize, "&Edit", "Si&ze...", false, K{}, kNoButton, kChangesDiagram, [](Editor& ed, int) { EditSize(ed); },
     Help(kCmdSize)},
    {kCmdRefer, "&Edit", "Re&fer...", true, K{}, kNoButton, kChangesDiagram,
     [](Editor& ed, int) {
       ReferGroup(ed);
       // Cleared after ReferGroup, which works on the selected group and so needs the flag still
       // set.
       ed.sel.bGroupSelected = 0;
     },
     Help(kCmdRefer)},
    {kCmdGroupFont, "&Edit", "&Font ...", false, K{}, kNoButton, kChangesDiagram,
     [](Editor& ed, int) { GroupFont(ed); }, Help(kCmdGroupFont)},
    {kCmdTemplate, "&Edit", "&Template...", false, K{}, kNoButton, kChangesDiagram,
     [](Editor& ed, int) { EditTemplate(ed); }, Help(kCmdTemplate)},

    // Options.
    {kCmdUseDefaultObject, "&Options", "Use Default Ob&ject Definition", false, K{}, {342, 6020}, kChangesDiagram,
     ToggleOption, Help(kCmdUseDefaultObject)},
    {kCmdUseDefaultConnection, "&Options", "Use Default &Connection Definition", false, K{}, {379, 6022},
     kChangesDiagram, ToggleOption, Help(kCmdUseDefaultConnection)},
    {kCmdUseDefaultShape, "&Options", "Use Default &Shape Definition", false, K{}, {416, 6024}, kChangesDiagram,
     ToggleOption, Help(kCmdUseDefaultShape)},
    {kCmdTransparentText, "&Options", "Enable &Transparent Text", true, K{}, kNoButton, kChangesDiagram,
     ToggleOption, Help(kCmdTransparentText)},
    {kCmdLockPosition, "&Options", "&Lock Object Position", false, K{}, kNoButton, kChangesDiagram, ToggleOption,
     Help(kCmdLockPosition)},
    {kCmdShowConnection, "&Options", "Show Co&nnection", false, K{}, kNoButton, kChangesDiagram, ToggleOption,
     Help(kCmdShowConnection)},
    {kCmdRulerGuide, "&Options", "Show Ruler &Guide", false, K{}, kNoButton, kKeepsDiagram, ToggleOption,
     Help(kCmdRulerGuide)},
    // Without a menu item.
    {kCmdAllowOverlap, nullptr, nullptr, false, K{}, kNoButton, kChangesDiagram, ToggleOption,
     Help(kCmdAllowOverlap)},

    // Shape: a new shape filling the area selection.
    {kCmdShapeRectangle, "&Shape", "&Rectangle...", false, K{}, kNoButton, kChangesDiagram, ShapeCommand,
     Help(kCmdShapeRectangle)},
    {kCmdShapeEllipse, "&Shape", "&Ellipse...", false, K{}, kNoButton, kChangesDiagram, ShapeCommand,
     Help(kCmdShapeEllipse)},
    {kCmdShapeDiamond, "&Shape", "&Diamond...", false, K{}, kNoButton, kChangesDiagram, ShapeCommand,
     Help(kCmdShapeDiamond)},
    {kCmdShapeHexagon, "&Shape", "&Hexagon...", false, K{}, kNoButton, kChangesDiagram, ShapeCommand,
     Help(kCmdShapeHexagon)},
    {kCmdShapeOctagon, "&Shape", "&Octagon...", false, K{}, kNoButton, kChangesDiagram, ShapeCommand,
     Help(kCmdShapeOctagon)},
    {kCmdShapeTriangleUp, "&Shape|&Triangle", "&Up...", false, K{}, kNoButton, kChangesDiagram, ShapeCommand,
     Help(kCmdShapeTriangleUp)},
    {kCmdShapeTriangleDown, "&Shape|&Triangle", "&Down...", false, K{}, kNoButton, kChangesDiagram, ShapeCommand,
     Help(kCmdShapeTriangleDown)},
    {kCmdShapeTriangleLeft, "&Shape|&Triangle", "&Left...", false, K{}, kNoButton, kChangesDiagram, ShapeCommand,
     Help(kCmdShapeTriangleLeft)},
    {kCmdShapeTriangleRight, "&Shape|&Triangle", "&Right...", false, K{}, kNoButton, kChangesDiagram, ShapeCommand,
     Help(kCmdShapeTriangleRight)},

    // View. A picture chosen in the Object List arms tool -1 with it.
    {kCmdObjects, "&View", "&Objects...\tCtrl-O", false, K{Key(Qt::CTRL | Qt::Key_O)}, kNoButton, kKeepsDiagram,
     [](Editor& ed, int) { ChooseObject(ed); }, Help(kCmdObjects)},
    {kCmdToolBox, "&View", "&ToolBox\tCtrl-T", false, K{Key(Qt::CTRL | Qt::Key_T)}, kNoButton, kKeepsDiagram,
     [](Editor& ed, int) { ToggleToolbox(ed); }, Help(kCmdToolBox)},
    {kCmdRuler, "&View", "&Ruler\tCtrl-R", false, K{Key(Qt::CTRL | Qt::Key_R)}, {265, 6010}, kKeepsDiagram,
     [](Editor& ed, int) { ToggleRuler(ed); }, Help(kCmdRuler)},
    {kCmdZoom100, "&View|View &Mode", "&100%\tCtrl-A", false, K{Key(Qt::CTRL | Qt::Key_A)}, kNoButton,
     kKeepsDiagram, [](Editor& ed, int) { SetViewMode(ed, 0); }, Help(kCmdZoom100)},
    {kCmdZoom50, "&View|View &Mode", "&50%\tCtrl-F", false, K{Key(Qt::CTRL | Qt::Key_F)}, kNoButton,
     kKeepsDiagram, [](Editor& ed, int) { SetViewMode(ed, 1); }, Help(kCmdZoom50)},
    // The toolbar's view button: its help is that of the zoom it switches to.
    {kCmdViewToggle, nullptr, "100% or 50%", false, K{}, {302, 6018}, kKeepsDiagram,
     [](Editor& ed, int) { SetViewMode(ed, ed.view.nViewMode == 1 ? 0 : 1); }, kHelpOfNextZoom},
    {kCmdZoomIn, "&View", "Zoom &In\tCtrl++", true, K{Key(Qt::CTRL | Qt::Key_Plus)}, kNoButton, kKeepsDiagram,
     [](Editor& ed, int) { ZoomIn(ed); }, Help(kCmdZoomIn),
     {Key(Qt::CTRL | Qt::Key_Equal), Key(Qt::CTRL | Qt::SHIFT | Qt::Key_Plus)}},
    {kCmdZoomOut, "&View", "Zoom O&ut\tCtrl+-", false, K{Key(Qt::CTRL | Qt::Key_Minus)}, kNoButton, kKeepsDiagram,
     [](Editor& ed, int) { ZoomOut(ed); }, Help(kCmdZoomOut)},
    {kCmdFitPage, "&View", "&Fit Page", false, K{}, kNoButton, kKeepsDiagram, [](Editor& ed, int) { FitPage(ed); },
     Help(kCmdFitPage)},

    // Configuration.
    {kCmdConnectionDefault, "&Configuration", "&Connection Default...", false, K{}, kNoButton, kChangesDiagram,
     [](Editor& ed, int) { ConnectionDefault(ed); }, Help(kCmdConnectionDefault)},
    {kCmdShapeDefault, "&Configuration", "&Shape Default...", false, K{}, kNoButton, kChangesDiagram,
     [](Editor& ed, int) { EditShape(ed, true, false); }, Help(kCmdShapeDefault)},
    {kCmdFontDefault, "&Configuration", "&Font Default...", false, K{}, kNoButton, kChangesDiagram,
     [](Editor& ed, int) { EditTextStyle(ed, ed.doc.DefaultDef.style, kFontDefault); }, Help(kCmdFontDefault)},
    {kCmdConfigureToolBox, "&Configuration", "&ToolBox...", true, K{}, kNoButton, kKeepsDiagram,
     [](Editor& ed, int) { ConfigureToolbox(ed); }, Help(kCmdConfigureToolBox)},
    {kCmdObjectList, "&Configuration", "&Object List...", false, K{}, kNoButton, kKeepsDiagram,
     [](Editor& ed, int) { ConfigureObjects(ed); }, Help(kCmdObjectList)},
    {kCmdConnectorList, "&Configuration", "&Connector List...", false, K{}, kNoButton, kKeepsDiagram,
     [](Editor& ed, int) { ConfigureConnectors(ed); }, Help(kCmdConnectorList)},

    // Help.
    {kCmdHelpIndex, "&Help", "&Index\tF1", false, K{Key(Qt::Key_F1)}, kNoButton, kKeepsDiagram,
     [](Editor& ed, int) { ShowHelpIndex(ed); }, Help(kCmdHelpIndex)},
    {kCmdUsingHelp, "&Help", "&Using Help", false, K{}, kNoButton, kKeepsDiagram,
     [](Editor& ed, int) { ShowHelpIndex(ed, "using-help"); }, Help(kCmdUsingHelp)},
    {kCmdAbout, "&Help", "&About...", true, K{}, kNoButton, kKeepsDiagram, [](Editor& ed, int) { ShowAbout(ed); },
     Help(kCmdAbout)},

    // File > Open Recent's items, made as its popup opens.
    {kCmdOpenRecent + 0, nullptr, nullptr, false, K{}, kNoButton, kKeepsDiagram, OpenRecent, 0},
    {kCmdOpenRecent + 1, nullptr, nullptr, false, K{}, kNoButton, kKeepsDiagram, OpenRecent, 0},
    {kCmdOpenRecent + 2, nullptr, nullptr, false, K{}, kNoButton, kKeepsDiagram, OpenRecent, 0},
    {kCmdOpenRecent + 3, nullptr, nullptr, false, K{}, kNoButton, kKeepsDiagram, OpenRecent, 0},
    {kCmdOpenRecent + 4, nullptr, nullptr, false, K{}, kNoButton, kKeepsDiagram, OpenRecent, 0},
    {kCmdOpenRecent + 5, nullptr, nullptr, false, K{}, kNoButton, kKeepsDiagram, OpenRecent, 0},
    {kCmdOpenRecent + 6, nullptr, nullptr, false, K{}, kNoButton, kKeepsDiagram, OpenRecent, 0},
    {kCmdOpenRecent + 7, nullptr, nullptr, false, K{}, kNoButton, kKeepsDiagram, OpenRecent, 0},
};
// The rows above are written out one by one. If the id range for recent diagrams grows or shrinks,
// the build stops here until the rows are brought in line.
static_assert(kCmdOpenRecent + 7 == kCmdOpenRecentLast);

}  // namespace

// A view of the static table, not a copy, so it stays valid for the whole run of the program.
std::span<const CommandRow> CommandRows() { return kCommands; }

// Searches from the top and returns the first match, so a second row with the same id would never
// be found. The result points into the static table.
const CommandRow* FindCommand(int id) {
  // The Open Recent popup has a row with id 0 and no handler; without this check, looking up 0
  // would return it.
  if (id <= 0) return nullptr;
  for (const CommandRow& c : kCommands)
    if (c.id == id) return &c;
  return nullptr;
}

// True only for an id that has a row with a handler, the same condition under which Command runs
// something.
bool IsConnectedCommand(int id) {
  const CommandRow* row = FindCommand(id);
  return row && row->run;
}

// Runs one command from start to end: hook, undo step, handler, then the window. An id that is
// unknown or has no handler runs nothing, yet the hook is still told and the chrome still
// refreshed.
void Command(Editor& ed, int id) {
  if (Shell(ed).onCommand) Shell(ed).onCommand(id);
  const CommandRow* command = FindCommand(id);
  // From here on a row without a handler is treated like an unknown id, so the lines below need
  // just one test.
  if (command && !command->run) command = nullptr;
  // Each command that changes the diagram is one undo step.
  const bool step = command && command->effect == Effect::Changes;
  // Begin must come before the handler, as the history needs the state from before the change,
  // with the page's write stamp of that moment.
  if (step) ed.doc.history.Begin(ed, PageWriteStamp(ed));
  // The id goes along for the shared handlers: AlignCommand, for instance, tells across from down
  // by it.
  if (command) command->run(ed, id);
  // Runs whenever Begin did, also when the user cancelled the command's dialog, so a step is not
  // left open.
  if (step) ed.doc.history.End(ed);
  // After an exit the diagram is freed and the window destroyed, so neither may be touched. Exit's
  // row keeps the diagram, which is why no End runs on the cleared history either.
  if (Shell(ed).exitRequested) return;
  // The editor can run commands without a main window; then there is no chrome to bring up to
  // date.
  if (MainWindow* w = Shell(ed).window) {
    // What the command changed shows; a selection it gave the text box
    // keeps the focus there.
    w->ApplyChrome();
    w->FocusCanvas();
  }
}

}  // namespace orv
