// The canvas procedure: the mouse on the canvas turned into editing
// gestures (pick, move, resize, rubber band, area move, place an object,
// connect two objects), a state machine over the canvas input state. It
// sees window messages, never Qt, and draws its feedback on the canvas's
// screen surface only; the diagram changes once, at a release.
#pragma once

#include "platform/dc.h"
#include "platform/types.h"
#include "platform/winmsg.h"

namespace orv {

struct Editor;

// The dialogs the gestures open. They live in the dialogs layer above the
// canvas; the window (and the tests) hand the real ones in. The defaults do
// nothing, for callers that have no dialogs.
class CanvasDialogs {
 public:
  virtual ~CanvasDialogs() = default;
  // Double click on an object: the Object Definition dialog.
  virtual void EditObject(Handle /*object*/) {}
  // Right double click on an object: open the diagram it links to.
  virtual void FollowLink(Handle /*object*/) {}
  // The SHAPE dialog on hSelShape: with `deleteButton` on an existing shape
  // (Delete offered), without it on a shape just made (Cancel removes it).
  virtual void EditShape(bool /*deleteButton*/) {}
  // Double click on empty canvas: the Object List. True when a picture was
  // chosen to place (nCurrentTool -1, szCurrentBitmap and its size set) or
  // the connection tool armed (nCurrentTool 101).
  virtual bool ChooseObject() { return false; }
  // The Connection List for hFromObject and hToObject, then the connection
  // dialog loop on the connection chosen.
  virtual void OpenConnectionList(int /*defaultMode*/, int /*existed*/) {}
};

// CLIENTWNDPROC for the mouse messages.
void CanvasProc(Editor& ed, CanvasDialogs& dialogs, const WindowMessage& msg);

// PlaceObject: a new object centred at `at` (canvas pixels) from the armed
// tool (or a copy of the default object), drawn into the page bitmap.
void PlaceObject(Editor& ed, Point at);

// ShowOverlapError: message 5160; the pick and the tool are dropped.
void ShowOverlapError(Editor& ed);

// A Shape command (1800..1880): a new shape of `kind` filling the area
// selection, redrawn at once with the default shape in use, otherwise
// defined in the SHAPE dialog. The selection is dropped afterwards.
void ShapeFromSelection(Editor& ed, CanvasDialogs& dialogs, int kind);

// Scrolls one line when the pointer is past an edge of the canvas during a
// drag.
void AutoScroll(Editor& ed);

}  // namespace orv
