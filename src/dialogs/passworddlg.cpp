/*
 * Asks for a page's password until the typed text matches or the user cancels. The expected text
 * is decoded once, when the dialog object is built, and each OK is compared with it. AskPassword
 * turns the dialog's result into 1 or 0, and PasswordDialogGate wraps that as a yes or no
 * callback.
 */
#include "dialogs/passworddlg.h"

#include "diagram/definitions.h"
#include "platform/ascii.h"

namespace orv {

namespace {

class PasswordProc : public DialogProc {
 public:
  explicit PasswordProc(const PageDefinition& page) : stored_(DecodePassword(page)) {}

  void Init() override {
    LimitText(kPasswordEdit, 10);
    Focus(kPasswordEdit);
  }

  void Command(int id, int code) override {
    if (code != BN_CLICKED) return;
    if (id == kIdOk) {
      // Cut to kPasswordMaxChars, the same limit the PAGE dialog uses when it stores a password,
      // so extra characters typed in both places do not spoil the match.
      std::string typed = AsciiUppered(ItemText(kPasswordEdit, 10).substr(0, kPasswordMaxChars));
      if (typed == stored_) {
        End(1);
        return;
      }
      SetItemText(kPasswordText, "Invalid Password entered, try again ...");
      SelectAllText(kPasswordEdit);
      Focus(kPasswordEdit);
    } else if (id == kIdCancel) {
      End(0);
    }
  }

 private:
  std::string stored_;
};

}  // namespace

const DialogTemplate& PasswordTemplate() {
  static const DialogTemplate tpl{
      "PASSWORD",
      "Password",
      300,
      130,
      {
          {kPasswordText, ControlKind::Static, "This file requires password to access", 12, 12, 276, 22},
          {kPasswordEdit, ControlKind::Edit, "", 12, 42, 276, 24, kPassword | kUpperCase},
          {kIdOk, ControlKind::DefButton, "OK", 110, 86, 84, 28},
          {kIdCancel, ControlKind::Button, "Cancel", 204, 86, 84, 28},
      }};
  return tpl;
}

int AskPassword(DialogContext ui, const PageDefinition& page) {
  PasswordProc proc(page);
  return ui.dialogs.Run(proc, PasswordTemplate()) == 1 ? 1 : 0;
}

PasswordGate PasswordDialogGate(DialogContext ui) {
  // The lambda holds its own copy of ui, since the gate is called after this function has
  // returned.
  return [ui](const PageDefinition& page) { return AskPassword(ui, page) == 1; };
}

}  // namespace orv
