// Message boxes: one place through which every box of the program is shown.
// A presenter shows a box and returns the button pressed; the editor uses a
// Qt presenter, the command-line tools a console presenter, and tests a
// scripted one that records each box and answers from a script.
#pragma once

#include <deque>
#include <set>
#include <string>
#include <utility>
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
  // The box about the file `subject` (a picture not found): the windows
  // show it as any other; the command-line tools name the file.
  virtual int PresentAbout(const BoxRequest& box, const std::string& /*subject*/) { return Present(box); }
};

// Shows the box as a real modal QMessageBox over `owner` (a QWidget*, may be
// null).
class QtBoxPresenter : public BoxPresenter {
 public:
  explicit QtBoxPresenter(void* owner = nullptr) : owner_(owner) {}
  void SetOwner(void* owner) { owner_ = owner; }
  int Present(const BoxRequest& box) override;
  // The file `subject` is named under the box's text.
  int PresentAbout(const BoxRequest& box, const std::string& subject) override;

 private:
  void* owner_;
};

// For the command-line tools: writes "caption: text" to standard error and
// answers as the first button would (OK, or Yes for a prompt) without
// waiting. With a `prefix` ("orvan export") each line starts with it and
// names the file the message is about: the subject it was given, else
// `defaultSubject` (the diagram the tool reads). A line is written once;
// a file in a folder that does not exist is told as that folder, once.
class ConsoleBoxPresenter : public BoxPresenter {
 public:
  ConsoleBoxPresenter() = default;
  ConsoleBoxPresenter(std::string prefix, std::string defaultSubject)
      : prefix_(std::move(prefix)), defaultSubject_(std::move(defaultSubject)) {}
  int Present(const BoxRequest& box) override { return PresentAbout(box, std::string()); }
  int PresentAbout(const BoxRequest& box, const std::string& subject) override;

 private:
  std::string prefix_, defaultSubject_;
  std::set<std::string> said_;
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
