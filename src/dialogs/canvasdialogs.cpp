#include "dialogs/canvasdialogs.h"

#include "dialogs/connectdlg.h"
#include "dialogs/connectlistdlg.h"
#include "dialogs/objectdlg.h"
#include "dialogs/objlistdlg.h"
#include "dialogs/shapedlg.h"
#include "editor/editor.h"

namespace orv {

void DialogsForCanvas::EditObject(Handle object) { orv::EditObject(ed_, object); }

void DialogsForCanvas::FollowLink(Handle object) { orv::FollowLink(ed_, object); }

void DialogsForCanvas::EditShape(bool deleteButton) { orv::EditShape(ed_, false, deleteButton); }

bool DialogsForCanvas::ChooseObject() { return orv::ChooseObject(ed_) != 0; }

void DialogsForCanvas::OpenConnectionList(int defaultMode, int existed) {
  orv::OpenConnectionList(ed_, defaultMode, existed, [this](int mode, int existing, int pairCount) {
    return ConnectionDialog(ed_, mode, existing, pairCount);
  });
}

}  // namespace orv
