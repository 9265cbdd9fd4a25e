// The PRINT dialog (number of copies, Setup) and the "abort" progress
// dialog shown while one copy prints.
#pragma once

#include <functional>
#include <string>

#include "editor/dialogcontext.h"
#include "platform/dialog.h"
#include "platform/types.h"

namespace orv {

class DialogRunner;

// Control ids.
enum : int {
  kPrintFileName = 400,  // abort: the diagram's file name
  kPrintProgress = 405,  // abort: the item being printed
  kPrintSetup = 1030,    // PRINT: the Setup button
  kPrintCopies = 1050,   // PRINT: the copies edit
};

const DialogTemplate& PrintTemplate();
const DialogTemplate& AbortTemplate();

// What the PRINT dialog ended with: 1 after OK with the copies typed, 2
// after Cancel.
struct PrintChoice {
  int result = 2;
  i16 copies = 0;
};

// The PRINT dialog (PRINTDLGPROC) showing `copies`. OK with a numeric
// copies text closes it with that count (what follows is the caller's:
// storing the count, printing that many copies); any other text shows 8000
// and the dialog stays. Setup calls `setup` and the dialog stays. Cancel
// closes it.
PrintChoice AskPrint(DialogContext ui, i16 copies, const std::function<void()>& setup);

// The progress dialog of one copy (ABORTDLGPROC), open from construction to
// destruction, with the diagram's file name `fileName` in control 400.
// Cancel, or closing it, sets the abort flag.
class PrintProgress {
 public:
  PrintProgress(DialogRunner& dialogs, const std::string& fileName);
  ~PrintProgress();
  PrintProgress(const PrintProgress&) = delete;
  PrintProgress& operator=(const PrintProgress&) = delete;

  // Shows `text` as the progress line (painted at the next Continue).
  void SetLine(const std::string& text);
  // The abort test between two items: lets the dialog take the user's
  // input, then returns true to go on, false once the copy is cancelled.
  bool Continue();
  bool Aborted() const { return proc_.aborted; }

 private:
  class AbortProc : public DialogProc {
   public:
    explicit AbortProc(const std::string& fileName) : fileName_(fileName) {}
    void Init() override;
    void Command(int id, int code) override;
    bool aborted = false;

   private:
    std::string fileName_;
  };
  DialogRunner& dialogs_;
  AbortProc proc_;
};

}  // namespace orv
