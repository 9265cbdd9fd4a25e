/*
 * Asks for the number of copies and shows the progress of a copy being printed. AskPrint runs its
 * dialog to the end and returns the choice. PrintProgress instead keeps its dialog open while the
 * caller prints, calling SetLine and Continue between items. Cancel sets a flag in the dialog
 * object, Continue reports it, and the destructor closes the dialog.
 */
#include "dialogs/printdlg.h"

#include "editor/messages.h"
#include "editor/resources.h"

namespace orv {

namespace {

class PrintProc : public DialogProc {
 public:
  PrintProc(Resources& res, i16 copies, const std::function<void()>& setup)
      : res_(res), copies(copies), setup_(setup) {}

  i16 copies;

  void Init() override {
    SetItemText(kPrintCopies, std::to_string(copies));
    // Two characters allow at most 99, which fits an i16.
    LimitText(kPrintCopies, 2);
    Focus(kIdOk);
  }

  void Command(int id, int code) override {
    if (code != BN_CLICKED) return;
    if (id == kIdOk) {
      const std::string text = ItemText(kPrintCopies, 2);
      if (!CheckFormat(res_, text, 1)) {
        Focus(kPrintCopies);
        return;
      }
      // Written after the check has passed, so a refused text or Cancel leaves the count the
      // dialog was opened with.
      copies = ToNumber(text);
      End(1);
    } else if (id == kPrintSetup) {
      if (setup_) setup_();
    } else if (id == kIdCancel) {
      End(2);
    }
  }

 private:
  Resources& res_;
  // A reference, not a copy: the caller's function must live until the dialog has ended.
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

PrintChoice AskPrint(DialogContext ui, i16 copies, const std::function<void()>& setup) {
  PrintProc proc(ui.res, copies, setup);
  PrintChoice choice;
  // Any result other than 1 counts as Cancel.
  choice.result = ui.dialogs.Run(proc, PrintTemplate()) == 1 ? 1 : 2;
  choice.copies = proc.copies;
  return choice;
}

void PrintProgress::AbortProc::Init() {
  Focus(kIdCancel);
  SetItemText(kPrintFileName, fileName_);
}

// The id is not looked at: any command from this dialog cancels the copy. The dialog stays open
// until PrintProgress is destroyed, and the printing code learns of the flag at its next test.
void PrintProgress::AbortProc::Command(int, int) { aborted = true; }

PrintProgress::PrintProgress(DialogRunner& dialogs, const std::string& fileName)
    : dialogs_(dialogs), proc_(fileName) {
  dialogs_.Open(proc_, AbortTemplate());
}

PrintProgress::~PrintProgress() { dialogs_.Close(proc_); }

void PrintProgress::SetLine(const std::string& text) { proc_.SetItemText(kPrintProgress, text); }

bool PrintProgress::Continue() {
  // Input is no longer pumped once the copy is cancelled. The flag is read again afterwards, so a
  // Cancel handled during this call stops the copy at once.
  if (!proc_.aborted) dialogs_.Pump(proc_);
  return !proc_.aborted;
}

}  // namespace orv
