// What the canvas procedure, its gestures and the commands on the diagram
// work with, as references to the editor's parts: the document, the
// selection and interaction state, the view, the resources, the dialog
// runner and the canvas port; and beside them the page bitmap with what
// its drawing keeps, the gesture's own state, the edit block, the memory
// of the OPEN dialog and the Object List, the printer's settings, and the
// main window's requests other than the canvas's. The editor makes one of
// its parts (editor/editor.h) and hands it where one is asked for; it
// holds nothing of the shell.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "editor/dialogcontext.h"

namespace orv {

class Document;
struct Resources;
class DialogRunner;
class CanvasPort;
class WindowHost;
struct InteractionState;
struct ViewState;
struct ConnectionDrawState;
struct EditBlock;
struct FileDialogState;
struct LibraryState;
struct PageState;
class PageSurface;
struct PagePixelMemo;
struct CanvasInputState;
struct PrinterState;

struct CanvasContext {
  Document& doc;
  InteractionState& sel;
  ViewState& view;
  Resources& res;
  std::shared_ptr<DialogRunner>& dialogs;

  // The page bitmap (made by editor/pagebitmap), and what its drawing
  // works from and leaves (editor/drawcontext.h): the selection, where the
  // connections were drawn, the pixels kept for undo.
  std::shared_ptr<PageSurface>& page;
  PageState& drawing;
  ConnectionDrawState& connDraw;
  std::shared_ptr<PagePixelMemo>& pixelMemo;
  // A mouse gesture between messages (canvas/inputstate), made at its
  // first use.
  std::shared_ptr<CanvasInputState>& input;
  EditBlock& editBlock;
  FileDialogState& files;
  LibraryState& library;
  std::shared_ptr<PrinterState>& printer;  // the print queue's settings (output/print)
  // Asked with the full path of a diagram about to be opened: true when
  // another running editor has it open.
  std::function<bool(const std::string& path)>& openElsewhere;

  // The canvas the gestures draw their feedback on and ask for repaints,
  // the cursor, the capture and the scroll bars; and the main window's
  // other requests. Both are the editor's window (a do-nothing one
  // without a window).
  CanvasPort& Port() const;
  WindowHost& Window() const;

  operator Document&() const { return doc; }
  operator Resources&() const { return res; }
  operator DialogContext() const;

  // The editor's window, as it changes (nullptr: none), and the one used
  // without.
  WindowHost* const& host;
  WindowHost& noWindow;
};

}  // namespace orv
