/*
 * Passes canvas requests on to the free dialog functions and the link follower, adding the editor
 * held in ed_.
 */
#include "dialogs/canvasdialogs.h"

#include "dialogs/connectlistdlg.h"
#include "dialogs/opendlg.h"
#include "dialogs/shapedlg.h"
#include "editor/editor.h"

namespace orv {

void DialogsForCanvas::EditObject(Handle) {}

void DialogsForCanvas::FollowLink(Handle object) {
  if (const ObjectRecord* o = ed_.store.Object(object)) FollowLinkFile(ed_, FieldText(o->linkFile));
}

// The orv:: prefix reaches the free function; the bare name would find this member instead.
void DialogsForCanvas::EditShape(bool deleteButton) { orv::EditShape(ed_, false, deleteButton); }

bool DialogsForCanvas::ChooseObject() { return false; }

void DialogsForCanvas::OpenConnectionList(int defaultMode, int existed) {
  orv::OpenConnectionList(ed_, defaultMode, existed, {});
}

}  // namespace orv
