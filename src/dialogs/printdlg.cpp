/*
 * Asks for a number of copies and prints them while the dialog is still open, and separately shows
 * a progress box for one copy. PrintDialog runs PrintProc, which calls back to its caller for each
 * copy and for the setup. PrintProgress opens its box on construction and closes it on
 * destruction; between items the printing code calls Continue, which lets the box take input and
 * reports a cancel.
 */
#include "dialogs/printdlg.h"

#include "editor/editor.h"
#include "editor/messages.h"

namespace orv {

namespace {

class PrintProc : public DialogProc {
 public:
  PrintProc(Editor& ed, const std::function<void()>& printOneCopy,
            const std::function<void()>& setup)
      : ed_(ed), printOneCopy_(printOneCopy), setup_(setup) {}

  void Init() override {
    SetItemText(kPrintCopies, std::to_string(ed_.PageDef.copies));
    LimitText(kPrintCopies, 2);
    Focus(kIdOk);
  }

  void Command(int id, int code) override {
    if (code != BN_CLICKED) return;
    if (id == kIdOk) {
      const std::string text = ItemText(kPrintCopies, 2);
      if (!CheckFormat(ed_, text, 1)) {
        Focus(kPrintCopies);
        return;
      }
      ed_.PageDef.copies = ToNumber(text);
      // The count is read again on each pass, so a callback that changes PageDef.copies also
      // changes how many copies follow.
      for (int i = 0; i < ed_.PageDef.copies; ++i)
        if (printOneCopy_) printOneCopy_();
      End(1);
    } else if (id == kPrintSetup) {
      if (setup_) setup_();
    } else if (id == kIdCancel) {
      End(2);
    }
  }

 private:
  Editor& ed_;
  // Both callbacks are references to the caller's functions, so this object must not outlive the
  // PrintDialog call.
  const std::function<void()>& printOneCopy_;
  const std::function<void()>& setup_;
};

}  // namespace

const DialogTemplate& PrintTemplate() {
  static const DialogTemplate tpl{
      "PRINT",
      "Print",
      270,
      124,
      {
          {0, ControlKind::Static, "Copies", 16, 20, 60, 24},
          {kPrintCopies, ControlKind::Edit, "", 80, 18, 50, 24},
          {kIdOk, ControlKind::DefButton, "OK", 170, 12, 84, 28},
          {kIdCancel, ControlKind::Button, "Cancel", 170, 48, 84, 28},
          {kPrintSetup, ControlKind::Button, "&Setup", 170, 84, 84, 28},
      }};
  return tpl;
}

const DialogTemplate& AbortTemplate() {
  static const DialogTemplate tpl{
      "abort",
      "Print",
      320,
      156,
      {
          {0, ControlKind::CenterStatic, "Sending", 10, 10, 300, 20},
          {kPrintFileName, ControlKind::CenterStatic, "", 10, 32, 300, 20, kPathText},
          {0, ControlKind::CenterStatic, "to print spooler.", 10, 54, 300, 20},
          {kPrintProgress, ControlKind::CenterStatic, "", 10, 82, 300, 20},
          {kIdCancel, ControlKind::DefButton, "Cancel", 118, 116, 84, 28},
      }};
  return tpl;
}

int PrintDialog(Editor& ed, const std::function<void()>& printOneCopy,
                const std::function<void()>& setup) {
  if (!ed.dialogs) return 2;
  PrintProc proc(ed, printOneCopy, setup);
  return ed.dialogs->Run(proc, PrintTemplate()) == 1 ? 1 : 2;
}

void PrintProgress::AbortProc::Init() {
  Focus(kIdCancel);
  SetItemText(kPrintFileName, ed_.doc.szFileName);
}

// A command from whichever control counts as a cancel. The box is not ended here; it stays until
// PrintProgress is destroyed.
void PrintProgress::AbortProc::Command(int, int) { aborted = true; }

PrintProgress::PrintProgress(Editor& ed) : ed_(ed), proc_(ed) {
  // Without dialogs there is no box, and Continue then keeps returning true.
  if (ed_.dialogs) ed_.dialogs->Open(proc_, AbortTemplate());
}

PrintProgress::~PrintProgress() {
  if (ed_.dialogs) ed_.dialogs->Close(proc_);
}

void PrintProgress::SetLine(const std::string& text) { proc_.SetItemText(kPrintProgress, text); }

bool PrintProgress::Continue() {
  // The flag is tested again after the pump, so a cancel clicked during this very call already
  // stops the copy.
  if (!proc_.aborted && ed_.dialogs) ed_.dialogs->Pump(proc_);
  return !proc_.aborted;
}

}  // namespace orv
