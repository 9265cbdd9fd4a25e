/*
 * Edits the caption and text style of one connection record, which the dialog holds by reference.
 * The caption is read from the edit control only on OK, while the style is changed in the record
 * as soon as the font dialog returns.
 */
#include "dialogs/ctextdlg.h"

#include "diagram/definitions.h"
#include "dialogs/fontdlg.h"
#include "editor/editor.h"

namespace orv {

namespace {

using namespace caption_dialog;

class ConnectionTextProc : public DialogProc {
 public:
  ConnectionTextProc(Editor& ed, ConnectionRecord& c) : ed_(ed), c_(c) {}

  void Init() override {
    LimitText(kIdCaption, 149);
    SetItemText(kIdCaption, FieldText(c_.caption));
    SetItemText(kIdStyle, DescribeTextStyle(c_.style));
  }

  void Command(int id, int code) override {
    if (code != BN_CLICKED) return;
    if (id == kIdFont) {
      // The nested font dialog writes straight into the record, so Cancel here has no earlier
      // style to go back to. The description is set again because the style may have changed.
      EditTextStyle(ed_, c_.style, kFontConnection);
      SetItemText(kIdStyle, DescribeTextStyle(c_.style));
    } else if (id == kIdOk) {
      SetFieldText(c_.caption, ItemText(kIdCaption, 149));
      End(kIdOk);
    } else if (id == kIdCancel) {
      End(kIdCancel);
    }
  }

 private:
  Editor& ed_;
  ConnectionRecord& c_;
};

}  // namespace

const DialogTemplate& ConnectionTextTemplate() {
  static const DialogTemplate tpl{
      "CTEXT",
      "Connection Text",
      380,
      220,
      {
          {-1, ControlKind::Static, "Text", 12, 8, 100, 20},
          {kIdCaption, ControlKind::Edit, "", 12, 30, 356, 80, kMultiLine},
          {kIdStyle, ControlKind::Static, "", 12, 118, 268, 44},
          {kIdFont, ControlKind::Button, "&Font", 292, 124, 76, 28},
          {kIdOk, ControlKind::DefButton, "&OK", 192, 180, 84, 28},
          {kIdCancel, ControlKind::Button, "&Cancel", 284, 180, 84, 28},
      }};
  return tpl;
}

int AskConnectionText(Editor& ed, ConnectionRecord* c) {
  // The null check comes first because the record is dereferenced for the constructor.
  if (!c || !ed.dialogs) return 0;
  ConnectionTextProc proc(ed, *c);
  return ed.dialogs->Run(proc, ConnectionTextTemplate()) == kIdOk ? 1 : 0;
}

}  // namespace orv
