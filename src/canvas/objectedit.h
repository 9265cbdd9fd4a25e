// Editing an object through the Object Definition dialog (a double click
// on it), following an object's link, Edit > Refer and choosing the next
// object's picture in the Object List: the commands that apply what the
// OBJECT, ENCY and OBJLIST dialogs return and redraw the page.
#pragma once

#include "platform/types.h"

namespace orv {

struct CanvasContext;

// How EditObject ended: the id of the button that closed the dialog.
enum ObjectDialogEnd : int {
  kObjectNone = 0,        // `object` names no object: nothing was shown
  kObjectOk = 1,          // OK: name and text stored, the diagram modified
  kObjectCancel = 2,      // Cancel: the object is as it was
  kObjectDeleted = 203,   // Delete: the object and its connections are gone
  kObjectFollowed = 206,  // Link: FollowLink ran (see its result for whether
                          // another diagram is now open)
};

// EditObject: selects `object` (hSelObject) and runs the OBJECT dialog on
// it. Its Default sets the default object. OK stores the record as edited
// and modifies the diagram; Delete stores it and removes the object with
// its connections; Link stores it and follows the link; anything else
// leaves the object as it was. Then the page is redrawn within rcUpdate:
// the object's picture, the text boxes its fields were stored over (or the
// area of the refer-list entry applied and the object's connections), and
// after OK or Cancel the picture again; tool 0 and the options summary
// follow OK and Cancel. Returns how the dialog ended (above).
int EditObject(CanvasContext& cx, Handle object);

// FollowLink: opens the diagram named by `object`'s linkFile (a bare name
// beside the current diagram), after the unsaved-changes question. Nothing
// happens for an object without a link. A missing or unreadable file shows
// its message and keeps the current diagram. Returns 1 when the linked
// diagram was opened (and the whole page redrawn), else 0.
int FollowLink(CanvasContext& cx, Handle object);

// ReferGroup (Edit > Refer): the refer list for every object whose picture
// meets the area selection (rcSelection, canvas pixels). After OK the
// chosen entry is applied to each of them, the whole page is redrawn and
// the diagram is modified; OK and Cancel both drop the area selection. The
// list is written back afterwards. Returns 1 when an entry was applied,
// else 0.
int ReferGroup(CanvasContext& cx);

// What ChooseObject chose.
enum ChooseObjectResult : int {
  kChoseNothing = 0,     // Cancel: nothing changed
  kChosePicture = 1,     // place an object: nCurrentTool is -1, szCurrentBitmap
                         // and nCurrentWidth / nCurrentHeight name the picture
                         // and its size, bPlaceFromList is 1 and the diagram
                         // counts as changed; the caller places the object at
                         // (xCursor, yCursor)
  kChoseConnection = 2,  // the entry of "connect.bmp": nCurrentTool is 101
                         // (the connection tool), nothing is to be placed
};

// ChooseObject: the Object List (from View > Objects or a double click on
// empty canvas). The category it showed last goes into the
// DefaultDefinition and the name of the entry chosen into the editor, for
// the next opening. Returns what was chosen (above).
int ChooseObject(CanvasContext& cx);

}  // namespace orv
