#include "dialogs/objectdlg.h"

#include <memory>
#include <string>
#include <utility>

#include "diagram/definitions.h"
#include "diagram/rects.h"
#include "dialogs/encydlg.h"
#include "dialogs/fontdlg.h"
#include "dialogs/opendlg.h"
#include "editor/messages.h"
#include "editor/resources.h"
#include "objects/preview.h"
#include "objects/referlist.h"
#include "platform/ascii.h"

namespace orv {

namespace {

using namespace object_dialog;

constexpr int kPreviewWidth = 96, kPreviewHeight = 96;

bool IsTextObject(const ObjectRecord& o) { return EqualsIgnoringAsciiCase(FieldText(o.pictureFile), "text.bmp"); }

class ObjectProc : public DialogProc {
 public:
  ObjectProc(DialogContext ui, FileDialogState& files, const ObjectRecord& object, const TextBoxFn& textBoxOf)
      : ui_(ui), files_(files), textBoxOf_(textBoxOf), textObject_(IsTextObject(object)) {
    choice.object = object;
  }

  ObjectChoice choice;

  void Init() override {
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
    ObjectRecord& o = choice.object;
    switch (id) {
      case kIdOk:
        Store();
        End(kIdOk);
        break;
      case kIdCancel:
        End(kIdCancel);
        break;
      case kIdDelete:
        End(kIdDelete);
        break;
      case kIdFont:
        if (AskTextStyle(ui_, o.style, kFontObject) == 1) choice.fontOk = true;
        SetItemText(kIdStyle, DescribeTextStyle(o.style));
        break;
      case kIdRefer:
        Refer();
        break;
      case kIdLink:
        End(kIdLink);
        break;
      case kIdDefLink:
        DefineLink();
        break;
      case kIdDefault:
        Store();
        choice.defaultObject = o;
        ShowText(ui_.res, 0, "Current Object definition is set as default");
        break;
      default:
        break;
    }
  }

 private:
  void Fill() {
    const ObjectRecord& o = choice.object;
    Enable(kIdLink, o.linkFile[0] != '\0' && !textObject_);
    SetItemText(kIdName, FieldText(o.name));
    SetItemText(kIdText, FieldText(o.text));
    SetItemText(kIdStyle, DescribeTextStyle(o.style));
    ShowLink(o);
    PreviewPicture picture = PreviewOfObject(o);
    if (textObject_) picture.bitmap = "text.bmp";
    SetItemImage(kIdPreview, DrawPreview(ui_.res, picture, kPreviewWidth, kPreviewHeight));
  }

  void ShowLink(const ObjectRecord& o) {
    const std::string link = FieldText(o.linkFile);
    SetItemText(kIdLinkLine, "Link to = " + (link.empty() ? std::string("None") : link));
  }

  // Stores the name and text fields into the record, after noting the
  // text box it had.
  void Store() {
    ObjectRecord& o = choice.object;
    choice.textBoxes.push_back(textBoxOf_ ? textBoxOf_(o) : o.pictureRect);
    SetFieldText(o.name, ItemText(kIdName, 14));
    SetFieldText(o.text, ItemText(kIdText, 149));
  }

  // The refer list keyed by the name typed, for the record with its fields
  // stored: an entry chosen there is applied to the record (its shape, and
  // unless 9000 was answered Yes its name, text, link and font) and the
  // fields show it.
  void Refer() {
    const std::string key = ItemText(kIdName, 15);
    Store();
    ObjectRecord& o = choice.object;
    const ReferChoice refer = AskReferEntry(ui_, key, o);
    if (refer.result == kIdOk) {
      const Rect16 before = o.extentRect;
      ApplyReferEntry(o, refer.entry, refer.shapeOnly);
      choice.referApplied = true;
      choice.referArea = UnionRect(before, o.extentRect);
      choice.textBoxes.clear();
    }
    KeepReferList(ui_.res, refer);
    if (refer.result == kIdOk) Fill();
  }

  // The OPEN dialog in its Link To mode: the name chosen (".ov1" added when
  // it has none) becomes the link. A link is a bare file name looked up
  // beside the diagram, so only the name is kept; one that does not fit the
  // 12-character field is refused with a message.
  void DefineLink() {
    const FileChoice chosenFile = RunFileDialog(ui_, files_, FileDialogMode::LinkTo);
    if (chosenFile.result != 1) return;
    const std::string& chosen = chosenFile.name;
    const std::size_t slash = chosen.rfind('/');
    const std::string name = slash == std::string::npos ? chosen : chosen.substr(slash + 1);
    ObjectRecord& o = choice.object;
    if (name.empty() || name.size() > sizeof o.linkFile - 1) {
      ShowText(ui_.res, 5000, "A link holds a file name of at most 12 characters");
      return;
    }
    SetFieldText(o.linkFile, name);
    ShowLink(o);
    Enable(kIdLink, true);
  }

  DialogContext ui_;
  FileDialogState& files_;
  const TextBoxFn& textBoxOf_;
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

ObjectChoice AskObject(DialogContext ui, FileDialogState& files, const ObjectRecord& object, const TextBoxFn& textBoxOf) {
  ObjectProc proc(ui, files, object, textBoxOf);
  proc.choice.end = ui.dialogs.Run(proc, ObjectTemplate());
  return std::move(proc.choice);
}

}  // namespace orv
