#include "dialogs/objectdlg.h"

#include <memory>
#include <string>
#include <utility>

#include "connections/upkeep.h"
#include "connections/upkeep.h"
#include "diagram/definitions.h"
#include "diagram/rects.h"
#include "dialogs/encydlg.h"
#include "dialogs/fontdlg.h"
#include "dialogs/opendlg.h"
#include "editor/editor.h"
#include "editor/messages.h"
#include "editor/pagebitmap.h"
#include "editor/status.h"
#include "objects/preview.h"
#include "objects/render.h"
#include "platform/ascii.h"
#include "platform/pagesurface.h"
#include "render/redraw.h"

namespace orv {

namespace {

using namespace object_dialog;

constexpr int kPreviewWidth = 96, kPreviewHeight = 96;

bool IsTextObject(const ObjectRecord& o) { return EqualsIgnoringAsciiCase(FieldText(o.pictureFile), "text.bmp"); }

// The box the object's text takes when laid out from its picture, without
// drawing it.
Rect16 TextBoxOf(Editor& ed, ObjectRecord object) {
  std::unique_ptr<Dc> info;
  Dc* dc = nullptr;
  if (ed.page) {
    dc = &ed.page->dc();
  } else {
    info = NewCanvasContext(ed);
    dc = info.get();
  }
  Rect16 box = object.pictureRect;
  DrawObjectText(ed, *dc, object, box, 0);
  return box;
}

class ObjectProc : public DialogProc {
 public:
  ObjectProc(Editor& ed, Handle object, const ObjectRecord& kept)
      : ed_(ed), object_(object), kept_(kept), textObject_(IsTextObject(kept)) {}

  bool linkFollowed = false;
  bool deleted = false;
  bool referApplied = false;

  void Init() override {
    linkFollowed = false;
    deleted = false;
    Fill();
    LimitText(kIdName, 15);
    LimitText(kIdText, 150);
    if (textObject_) {
      Enable(kIdRefer, false);
      Enable(kIdLink, false);
      Enable(kIdDefLink, false);
    }
  }

  void Command(int id, int code) override {
    if (code != BN_CLICKED) return;
    ObjectRecord* o = ed_.store.Object(object_);
    if (!o && id != kIdCancel) return;
    switch (id) {
      case kIdOk:
        Store();
        End(kIdOk);
        ed_.doc.bSaved = 0;
        break;
      case kIdCancel:
        if (o) *o = kept_;
        End(kIdCancel);
        break;
      case kIdDelete:
        ed_.sel.hSelObject = object_;
        RemoveObject(ed_);
        ed_.doc.bSaved = 0;
        deleted = true;
        End(kIdDelete);
        break;
      case kIdFont:
        EditTextStyle(ed_, o->style, kFontObject);
        SetItemText(kIdStyle, DescribeTextStyle(ed_.store.Object(object_)->style));
        break;
      case kIdRefer: {
        const std::string key = ItemText(kIdName, 15);
        Store();
        ed_.sel.hSelObject = object_;
        if (ReferObject(ed_, key) == 1) {
          referApplied = true;
          Fill();
        }
        break;
      }
      case kIdLink:
        linkFollowed = true;
        End(kIdLink);
        break;
      case kIdDefLink:
        DefineLink();
        break;
      case kIdDefault:
        Store();
        ed_.DefaultDef.object = *ed_.store.Object(object_);
        ShowText(ed_, 0, "Current Object definition is set as default");
        break;
      default:
        break;
    }
  }

 private:
  void Fill() {
    const ObjectRecord& o = *ed_.store.Object(object_);
    Enable(kIdLink, o.linkFile[0] != '\0' && !textObject_);
    SetItemText(kIdName, FieldText(o.name));
    SetItemText(kIdText, FieldText(o.text));
    SetItemText(kIdStyle, DescribeTextStyle(o.style));
    ShowLink(o);
    SetPreviewObject(ed_, o);
    if (textObject_) SetFieldText(ed_.sel.szCurrentBitmap, "text.bmp");
    SetItemImage(kIdPreview, DrawPreview(ed_, kPreviewWidth, kPreviewHeight));
  }

  void ShowLink(const ObjectRecord& o) {
    const std::string link = FieldText(o.linkFile);
    SetItemText(kIdLinkLine, "Link to = " + (link.empty() ? std::string("None") : link));
  }

  // Stores the name and text fields, after adding the old text box to
  // rcUpdate.
  void Store() {
    const ObjectRecord* before = std::as_const(ed_.store).Object(object_);
    if (!before) return;
    ed_.sel.rcUpdate = UnionRect(ed_.sel.rcUpdate, TextBoxOf(ed_, *before));
    ObjectRecord* o = ed_.store.Object(object_);
    SetFieldText(o->name, ItemText(kIdName, 14));
    SetFieldText(o->text, ItemText(kIdText, 149));
  }

  // The OPEN dialog in its Link To mode: the name chosen (".ov1" added when
  // it has none) becomes the link. A link is a bare file name looked up
  // beside the diagram, so only the name is kept; one that does not fit the
  // 12-character field is refused with a message.
  void DefineLink() {
    const FileChoice choice = RunFileDialog(ed_, FileDialogMode::LinkTo);
    if (choice.result != 1) return;
    const std::string& chosen = choice.name;
    const std::size_t slash = chosen.rfind('/');
    const std::string name = slash == std::string::npos ? chosen : chosen.substr(slash + 1);
    ObjectRecord* o = ed_.store.Object(object_);
    if (name.empty() || name.size() > sizeof o->linkFile - 1) {
      ShowText(ed_, 5000, "A link holds a file name of at most 12 characters");
      return;
    }
    SetFieldText(o->linkFile, name);
    ShowLink(*o);
    Enable(kIdLink, true);
  }

  Editor& ed_;
  Handle object_;
  ObjectRecord kept_;
  bool textObject_;
};

}  // namespace

const DialogTemplate& ObjectTemplate() {
  static const DialogTemplate tpl{
      "OBJECT",
      "Object Definition",
      470,
      300,
      {
          {-1, ControlKind::Static, "Name", 12, 10, 60, 22},
          {kIdName, ControlKind::Edit, "", 72, 8, 220, 24},
          {-1, ControlKind::Static, "Text", 12, 40, 60, 22},
          {kIdText, ControlKind::Edit, "", 72, 40, 220, 90, kMultiLine},
          {kIdStyle, ControlKind::Static, "d", 12, 138, 330, 40},
          {kIdLinkLine, ControlKind::Static, "d", 12, 182, 330, 22},
          {kIdPreview, ControlKind::Picture, "", 306, 8, kPreviewWidth, kPreviewHeight},
          {kIdOk, ControlKind::DefButton, "&OK", 12, 220, 80, 28},
          {kIdCancel, ControlKind::Button, "&Cancel", 100, 220, 80, 28},
          {kIdDelete, ControlKind::Button, "&Delete", 188, 220, 80, 28},
          {kIdFont, ControlKind::Button, "&Font", 276, 220, 80, 28},
          {kIdRefer, ControlKind::Button, "&Refer", 12, 256, 80, 28},
          {kIdLink, ControlKind::Button, "&Link", 100, 256, 80, 28},
          {kIdDefLink, ControlKind::Button, "D&ef.Link", 188, 256, 80, 28},
          {kIdDefault, ControlKind::Button, "&Defaul&t", 276, 256, 80, 28},
      }};
  return tpl;
}

int EditObject(Editor& ed, Handle object) {
  const ObjectRecord* o = std::as_const(ed.store).Object(object);
  if (!o || !ed.dialogs) return kObjectNone;
  ed.sel.hSelObject = object;
  ed.sel.rcUpdate = o->pictureRect;
  const ObjectRecord kept = *o;
  ObjectProc proc(ed, object, kept);
  int result = ed.dialogs->Run(proc, ObjectTemplate());

  if (proc.linkFollowed) {
    FollowLink(ed, object);
    RedrawPage(ed, false);
    return kObjectFollowed;
  }
  if (proc.deleted) {
    RedrawPage(ed, false);
    return kObjectDeleted;
  }
  ObjectRecord* now = ed.store.Object(object);
  if (result != kIdOk && now) *now = kept;  // however the dialog was closed
  if (now) {
    // A picture replaced by the refer list moves the object's connections.
    if (proc.referApplied) AddObjectConnectionsToUpdate(ed, object);
    ed.sel.rcUpdate = UnionRect(ed.sel.rcUpdate, now->pictureRect);
  }
  RedrawPage(ed, false);
  ed.sel.nCurrentTool = 0;
  ShowOptionsSummary(ed);
  return result == kIdOk ? kObjectOk : kObjectCancel;
}

int FollowLink(Editor& ed, Handle object) {
  const ObjectRecord* o = std::as_const(ed.store).Object(object);
  if (!o) return 0;
  const std::string link = FieldText(o->linkFile);
  if (link.empty()) return 0;
  ed.sel.hSelObject = object;
  return FollowLinkFile(ed, link);
}

}  // namespace orv
