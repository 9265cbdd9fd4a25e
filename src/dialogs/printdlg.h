// The PRINT dialog (number of copies, Setup) and the "abort" progress
// dialog shown while one copy prints.
#pragma once

#include <functional>
#include <string>

#include "platform/dialog.h"

namespace orv {

struct Editor;

// Control ids.
enum : int {
  kPrintFileName = 400,  // abort: the diagram's file name
  kPrintProgress = 405,  // abort: the item being printed
  kPrintSetup = 1030,    // PRINT: the Setup button
  kPrintCopies = 1050,   // PRINT: the copies edit
};

const DialogTemplate& PrintTemplate();
const DialogTemplate& AbortTemplate();

// The PRINT dialog (PRINTDLGPROC). OK with a numeric copies text stores it
// as the copies count of the PageDefinition, calls `printOneCopy` that many
// times (none for 0 or less) and closes with 1; any other text shows 8000
// and the dialog stays. Setup calls `setup` and the dialog stays. Cancel
// closes with 2.
int PrintDialog(Editor& ed, const std::function<void()>& printOneCopy,
                const std::function<void()>& setup);

// The progress dialog of one copy (ABORTDLGPROC), open from construction to
// destruction, with the diagram's file name in control 400. Cancel, or
// closing it, sets the abort flag.
class PrintProgress {
 public:
  explicit PrintProgress(Editor& ed);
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
    explicit AbortProc(Editor& ed) : ed_(ed) {}
    void Init() override;
    void Command(int id, int code) override;
    bool aborted = false;

   private:
    Editor& ed_;
  };
  Editor& ed_;
  AbortProc proc_;
};

}  // namespace orv
