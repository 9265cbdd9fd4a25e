/*
 * Checks a typed password against the one in the editor's page definition and keeps asking until
 * it matches or the user cancels. Init decodes the stored password once, Command compares each
 * attempt on OK, and AskPassword reduces the dialog's result to 1 or 0.
 */
#include "dialogs/passworddlg.h"

#include "diagram/definitions.h"
#include "editor/editor.h"
#include "platform/ascii.h"

namespace orv {

namespace {

class PasswordProc : public DialogProc {
 public:
  explicit PasswordProc(Editor& ed) : ed_(ed) {}

  void Init() override {
    stored_ = DecodePassword(ed_.PageDef);
    LimitText(kPasswordEdit, 10);
    Focus(kPasswordEdit);
  }

  void Command(int id, int code) override {
    if (code != BN_CLICKED) return;
    if (id == kIdOk) {
      // The typed text is cut to kPasswordMaxChars and put in upper case first, because the
      // comparison below is exact.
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
  Editor& ed_;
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

int AskPassword(Editor& ed) {
  if (!ed.dialogs) return 0;
  PasswordProc proc(ed);
  return ed.dialogs->Run(proc, PasswordTemplate()) == 1 ? 1 : 0;
}

PasswordGate PasswordDialogGate(Editor& ed) {
  // The page passed in is ignored: the dialog reads ed.PageDef, so the password to check must
  // already be there. The editor is held by reference and must outlive the gate.
  return [&ed](const PageDefinition&) { return AskPassword(ed) == 1; };
}

}  // namespace orv
