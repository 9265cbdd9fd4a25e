// Message boxes: one place through which every box of the program is shown.
// A presenter shows a box and returns the button pressed; the editor uses a
// Qt presenter, the command-line tools a console presenter, and tests a
// scripted one that records each box and answers from a script.
#pragma once

#include <deque>
#include <string>
#include <vector>

namespace orv {

// Button results.
enum : int { IDOK = 1, IDCANCEL = 2, IDYES = 6, IDNO = 7 };

// Box styles: buttons in the low nibble, icon in the next.
enum : unsigned {
  MB_OK = 0x00,
  MB_OKCANCEL = 0x01,
  MB_YESNOCANCEL = 0x03,
  MB_YESNO = 0x04,
  MB_ICONSTOP = 0x10,
  MB_ICONQUESTION = 0x20,
  MB_ICONEXCLAMATION = 0x30,
  MB_ICONINFORMATION = 0x40,
};

struct BoxRequest {
  std::string caption;
  std::string text;
  unsigned style = MB_OK;
};

class BoxPresenter {
 public:
  virtual ~BoxPresenter() = default;
  virtual int Present(const BoxRequest& box) = 0;
};

// Shows the box as a real modal QMessageBox over `owner` (a QWidget*, may be
// null).
class QtBoxPresenter : public BoxPresenter {
 public:
  explicit QtBoxPresenter(void* owner = nullptr) : owner_(owner) {}
  void SetOwner(void* owner) { owner_ = owner; }
  int Present(const BoxRequest& box) override;

 private:
  void* owner_;
};

// For the command-line tools: writes "caption: text" to standard error and
// answers as the first button would (OK, or Yes for a prompt) without
// waiting.
class ConsoleBoxPresenter : public BoxPresenter {
 public:
  int Present(const BoxRequest& box) override;
};

// For work no one watches (a drawing made ahead of time): shows nothing
// and answers with the choice that changes nothing (Cancel, or No).
class SilentBoxPresenter : public BoxPresenter {
 public:
  int Present(const BoxRequest& box) override;
};

// For tests: records every box and answers with the scripted buttons in
// order; when the script is empty it answers OK (or the default given).
class ScriptedBoxPresenter : public BoxPresenter {
 public:
  int Present(const BoxRequest& box) override;
  void Answer(int button) { script_.push_back(button); }
  std::vector<BoxRequest> shown;
  // The texts, or the captions, of the boxes shown so far, in order.
  std::vector<std::string> Texts() const;
  std::vector<std::string> Captions() const;
  int defaultAnswer = IDOK;

 private:
  std::deque<int> script_;
};

}  // namespace orv
