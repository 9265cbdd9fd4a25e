/*
 * Edits a connection's caption and font directly on the record the caller passes in. The two parts
 * are stored at different times: the caption stays in the edit control until OK, while the font
 * dialog writes into the record's style as soon as it returns.
 */
#include "dialogs/ctextdlg.h"

#include "diagram/definitions.h"
#include "dialogs/fontdlg.h"

namespace orv {

namespace {

using namespace caption_dialog;

class ConnectionTextProc : public DialogProc {
 public:
  ConnectionTextProc(DialogContext ui, ConnectionRecord& c) : ui_(ui), c_(c) {}
  bool fontOk = false;

  void Init() override {
    LimitText(kIdCaption, 149);
    SetItemText(kIdCaption, FieldText(c_.caption));
    SetItemText(kIdStyle, DescribeTextStyle(c_.style));
  }

  void Command(int id, int code) override {
    if (code != BN_CLICKED) return;
    if (id == kIdFont) {
      // The flag is only ever raised, so cancelling a second visit to the font dialog does not
      // hide an earlier OK.
      if (AskTextStyle(ui_, c_.style, kFontConnection) == 1) fontOk = true;
      SetItemText(kIdStyle, DescribeTextStyle(c_.style));
    } else if (id == kIdOk) {
      // The limit of 149 matches the one set in Init; change both together.
      SetFieldText(c_.caption, ItemText(kIdCaption, 149));
      End(kIdOk);
    } else if (id == kIdCancel) {
      End(kIdCancel);
    }
  }

 private:
  DialogContext ui_;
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

int AskConnectionText(DialogContext ui, ConnectionRecord* c, bool* fontOk) {
  if (!c) return 0;
  ConnectionTextProc proc(ui, *c);
  const int result = ui.dialogs.Run(proc, ConnectionTextTemplate()) == kIdOk ? 1 : 0;
  // `*fontOk` is never set to false here, so the caller must initialize it.
  if (fontOk && proc.fontOk) *fontOk = true;
  return result;
}

}  // namespace orv
