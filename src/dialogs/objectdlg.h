// The OBJECT dialog (Object Definition): an object's name, text, text
// style and link; applying a refer-list entry; making the object the
// default object; deleting it; following its link.
#pragma once

#include "platform/dialog.h"
#include "platform/types.h"

namespace orv {

struct Editor;

// The controls of the OBJECT dialog.
namespace object_dialog {
enum : int {
  kIdName = 201,
  kIdText = 202,
  kIdDelete = 203,
  kIdFont = 204,
  kIdRefer = 205,
  kIdLink = 206,
  kIdStyle = 207,
  kIdLinkLine = 208,
  kIdDefLink = 209,
  kIdPreview = 802,
  kIdDefault = 2020,
};
}  // namespace object_dialog

const DialogTemplate& ObjectTemplate();

// How EditObject ended: the id of the button that closed the dialog.
enum ObjectDialogEnd : int {
  kObjectNone = 0,        // `object` names no object: nothing was shown
  kObjectOk = 1,          // OK: name and text stored, the diagram modified
  kObjectCancel = 2,      // Cancel: the object is back as it was
  kObjectDeleted = 203,   // Delete: the object and its connections are gone
  kObjectFollowed = 206,  // Link: FollowLink ran (see its result for whether
                          // another diagram is now open)
};

// EditObject: selects `object` (hSelObject) and runs the dialog on it; then
// repaints what changed (a partial redraw of rcUpdate), sets nCurrentTool to
// 0 and shows the options summary. Returns how the dialog ended (above).
int EditObject(Editor& ed, Handle object);

// FollowLink: opens the diagram named by `object`'s linkFile (a bare name
// beside the current diagram), after the unsaved-changes question. Nothing
// happens for an object without a link. A missing or unreadable file shows
// its message and keeps the current diagram. Returns 1 when the linked
// diagram was opened (and the whole page redrawn), else 0.
int FollowLink(Editor& ed, Handle object);

}  // namespace orv
