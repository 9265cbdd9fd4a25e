// The editor: every piece of state the program keeps while it runs, owned by
// one object so that two editors (or two tests) never share anything. Each
// subsystem keeps its part in its own struct below.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "diagram/definitions.h"
#include "diagram/fonttable.h"
#include "diagram/records.h"
#include "diagram/store.h"
#include "editor/canvascontext.h"
#include "editor/dialogcontext.h"
#include "editor/drawcontext.h"
#include "editor/document.h"
#include "editor/editblock.h"
#include "editor/filedialogstate.h"
#include "editor/history.h"
#include "editor/pageparts.h"
#include "editor/resources.h"
#include "editor/windowhost.h"
#include "platform/msgbox.h"

namespace orv {

class DialogRunner;
struct RoutePlan;
class PageSurface;
struct PagePixelMemo;
struct CanvasInputState;
struct PrinterState;
struct ShellState;

// Zoom, scrolling, page size in pixels and the pixel metrics.
struct ViewState {
  i16 nViewMode = 0;  // 0 = 100 %, 1 = 50 %
  // The zoom in percent (kMinZoom to kMaxZoom) when it is neither 100 %
  // nor the half view; 50 only together with nViewMode 1. A view setting:
  // no file stores it.
  i16 nZoom = 100;
  i16 nScrollX = 0, nScrollY = 0;
  i16 nPixPerInchX = 96, nPixPerInchY = 96;
  i16 nPixPerTenthX = 9, nPixPerTenthY = 9;
  i16 bRuler = 0;
  i16 bRulerGuide = 0;
  i16 bPrinting = 0;
  i16 cxClient = 0, cyClient = 0;
  i16 ptPageExtentX = 0, ptPageExtentY = 0;  // twips
  i16 ptPageSizeX = 0, ptPageSizeY = 0;      // pixels at 100 %
  bool startupFinished = false;
};

// What the status bar reports, as the selection and the commands last set
// it (editor/status.h): the options summary, the selected object's style
// and link, the selected shape's kind, or a message. Each setting counts,
// so that the same subject shows again over what the shell wrote since.
enum class StatusKind : std::uint8_t { Options, Object, Shape, Notice };
struct StatusSubject {
  StatusKind kind = StatusKind::Options;
  int notice = 0;  // the string number of a Notice
  std::uint64_t serial = 0;
};

// Whether the toolbar text box edits the selection (the text of the object
// selected last), and how often it was given the selection: each time it
// is filled and takes the focus again.
struct TextBoxSubject {
  bool shown = false;
  std::uint64_t serial = 0;
};

// Tool, selection and update area.
struct InteractionState {
  i16 nCurrentTool = 0;  // 0 select, 101 connection, -1 default object, 102..112 toolbox
  char szCurrentBitmap[13] = {};
  i16 nCurrentWidth = 0, nCurrentHeight = 0;  // picture size in pixels
  Handle hSelObject = 0;
  Handle hSelConnection = 0;
  Handle hSelShape = 0;
  Rect16 rcSelection{};  // device units
  i16 bGroupSelected = 0;
  i16 bBandShown = 0;
  Rect16 rcUpdate{};  // logical units
  UpdateParts updateParts;
  Handle hMarkerObject = 0;
  i16 bCutMode = 0;
  i16 bPlaceFromList = 0;  // the object to place was chosen in the Object List
  // What a press picked: an object (and whether the press then moved), the
  // end objects of a connection being made or edited, and the picked
  // object as it was at the press.
  i16 bObjectPicked = 0;
  i16 bDragged = 0;
  i16 bFromPicked = 0, bToPicked = 0;
  Handle hFromObject = 0, hToObject = 0;
  ObjectRecord PickedObject = ZeroRecord<ObjectRecord>();
  // The selection handles are on the canvas (around hSelObject or hSelShape).
  i16 bHandlesShown = 0;
  StatusSubject status;
  TextBoxSubject textBox;
};

// Connection drawing.
struct ConnectionDrawState {
  i16 bConnectionPreview = 0;  // 1 while move previews are drawn
  // The two end objects of the connection drawn or picked last, the higher
  // one first.
  ObjectRecord FromObject = ZeroRecord<ObjectRecord>();
  ObjectRecord ToObject = ZeroRecord<ObjectRecord>();
  // Told of each connection DrawConnection routes, with its plan (nullptr
  // when nothing was drawn); for tools that report routes.
  std::function<void(Handle, const RoutePlan*)> onRouted;
  // Where each connection was last drawn on the page bitmap. A redraw by
  // parts draws a connection only where it meets its areas, and erases
  // these when the connection moves. Emptied when the page is made or
  // wholly redrawn.
  DrawnConnections onPage;
};

// The object library and the toolbox window, kept between uses.
struct LibraryState {
  std::string szLastObject;   // name of the entry last chosen in the Object List
  bool bToolboxShown = false; // the TOOLBOX window is open (hWndToolbox)
};

// The editor: the document (store, definitions, file state, history:
// editor/document.h), the resources, and what shows and edits them. It is
// what the shell owns and wires; the code below the shell takes the parts
// or the contexts made of them.
struct Editor {
  Editor();
  ~Editor();
  Editor(const Editor&) = delete;
  Editor& operator=(const Editor&) = delete;

  // Gives both definitions and GroupStyle their start values from the font
  // table (which must be built first).
  void ApplyStartValues();

  Document doc;
  operator Document&() { return doc; }
  operator const Document&() const { return doc; }

  // The program directory, fonts, toolbox table, pictures and message
  // boxes; an editor is handed where its resources are asked for.
  Resources res;
  operator Resources&() { return res; }
  operator const Resources&() const { return res; }

  ViewState view;
  InteractionState sel;
  ConnectionDrawState connDraw;
  EditBlock editBlock;
  FileDialogState files;
  LibraryState library;
  // Asked with the full path of a diagram about to be opened: true when
  // another running editor has it open (set by the recovery keeper).
  std::function<bool(const std::string& path)> openElsewhere;

  // The window the editor shows itself in: the main window installs
  // itself; without one the requests go to a host that does nothing.
  WindowHost& Host() { return host_ ? *host_ : noWindow_; }
  const WindowHost& Host() const { return host_ ? *host_ : noWindow_; }
  void SetHost(WindowHost* host) { host_ = host; }
  bool HasWindow() const { return host_ != nullptr; }

  // Platform pieces, created by the subsystems that own them.
  std::shared_ptr<DialogRunner> dialogs;
  // What the dialogs are shown with: the resources and the runner.
  operator DialogContext() { return DialogContext{res, *dialogs}; }
  std::shared_ptr<PageSurface> page;  // the page bitmap and its context
  std::shared_ptr<PagePixelMemo> pixelMemo;  // page pixels kept for undo (render/redraw)
  std::shared_ptr<CanvasInputState> input;  // a mouse gesture between messages (canvas/inputstate)
  std::shared_ptr<PrinterState> printer;  // the print queue's settings (output/print)
  std::shared_ptr<ShellState> shellState;  // the main window's parts (shell/shellstate)

 private:
  WindowHost* host_ = nullptr;
  WindowHost noWindow_;

 public:
  // What the page drawing works from and leaves, and the canvas context:
  // the parts above, as the code below the shell takes them.
  PageState drawing{sel, connDraw, pixelMemo};
  CanvasContext canvas{doc,   sel,   view,  res,     dialogs,      page,  drawing, connDraw,
                       pixelMemo, input, editBlock, files, library, printer, openElsewhere, host_, noWindow_};
  operator CanvasContext&() { return canvas; }
  operator const CanvasContext&() const { return canvas; }
};

// Freeing whole chains together with the state that points into them.
void FreeAllObjects(CanvasContext& cx);
void FreeAllConnections(CanvasContext& cx);
void FreeAllShapes(CanvasContext& cx);
// Removes the selected shape (copying it to the edit block during a cut).
void DeleteSelectedShape(CanvasContext& cx);

}  // namespace orv
