// Dialogs: a template is a table of controls (id, kind, text, place); one
// builder makes Qt widgets from it; a dialog procedure is a class that
// speaks in control ids; every modal dialog runs through one runner, which
// tests can script so whole gestures run headless.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class QImage;

namespace orv {

// The most items a list box or combo box holds (its indexes are 16-bit):
// what reads a file into a list refuses a file of more entries.
constexpr int kMaxListItems = 32767;

enum class ControlKind {
  Static,        // a label (left-aligned text)
  CenterStatic,  // a centred label
  Edit,          // one-line text box
  Button,        // push button
  DefButton,     // default push button (Enter)
  CheckBox,      // auto check box
  Radio,         // auto radio button; a group runs from one with kGroup to the next
  GroupBox,      // a titled frame drawn around other controls
  Frame,         // a plain shaded frame
  ListBox,       // list box
  ComboList,     // drop-down list combo box (no typing)
  ComboEdit,     // drop-down combo box with an edit field
  Picture,       // a static showing an image (SetItemImage)
  PictureButton, // a push button showing an image
};

// Control style flags.
enum : unsigned {
  kDisabled = 1u << 0,   // starts disabled
  kGroup = 1u << 1,      // starts a new radio group
  kSorted = 1u << 2,     // list or combo keeps its items sorted
  kPassword = 1u << 3,   // edit masks its text
  kUpperCase = 1u << 4,  // edit turns typed letters to upper case
  kReadOnly = 1u << 5,   // edit cannot be changed
  kHidden = 1u << 6,     // starts hidden
  kNumber = 1u << 7,     // edit accepts digits only (as typed; checks still apply)
  kMultiLine = 1u << 8,  // edit shows its text on several wrapped lines (one paragraph)
  kPathText = 1u << 9,   // the text is a file path (local 8-bit), not record text (Windows-1252)
};

struct ControlDef {
  int id;
  ControlKind kind;
  std::string text;
  int x, y, w, h;  // pixels inside the dialog
  unsigned style = 0;
};

struct DialogTemplate {
  std::string name;     // e.g. "ABOUT", "OPEN"
  std::string caption;  // window title
  int w, h;             // client size in pixels
  std::vector<ControlDef> controls;
};

// Button results and notification codes.
enum : int { kIdOk = 1, kIdCancel = 2, kIdYes = 6, kIdNo = 7 };
enum : int {
  BN_CLICKED = 0,
  LBN_SELCHANGE = 1,
  LBN_DBLCLK = 2,
  CBN_SELCHANGE = 1,
  CBN_DBLCLK = 2,
  EN_SETFOCUS = 0x100,
  EN_KILLFOCUS = 0x200,
  EN_CHANGE = 0x300,
};

class DialogWindow;

// After a modal window of the program closed: the window below it (the
// dialog still running, else `owner`, a QWidget*) is made the active window
// again, with its focus where it was. A window manager does so itself;
// without one the keyboard would stay with no window of the program, or
// reach the one under the pointer while its menus' keys do not work.
void ActivateWindowBelow(void* owner);

// An Alt+letter that no mnemonic or menu took is a command key, as with the
// dialog manager of old: it never types its letter into a text field, nor
// moves a list or combo box to an item of that letter, in any window of the
// program. Installed once for the application (every dialog installs it as
// it is built); needs the QApplication.
void KeepAltLettersFromFields();

// A dialog procedure: Init runs once the controls exist (WM_INITDIALOG);
// Command runs for every click, selection change or text change
// (WM_COMMAND). The default Command ends the dialog on OK (1) and Cancel
// (2) with that id. Control operations are valid from Init until the
// dialog has closed.
class DialogProc {
 public:
  virtual ~DialogProc();
  virtual void Init() {}
  virtual void Command(int id, int notification);

  // Texts.
  std::string ItemText(int id, int maxChars = 1023) const;
  void SetItemText(int id, std::string_view text);
  void LimitText(int id, int maxChars);
  void SelectAllText(int id);
  void SetCaption(std::string_view caption);
  std::string Caption() const;
  void SetItemImage(int id, const QImage& image);

  // Check boxes and radio buttons.
  bool IsChecked(int id) const;
  void Check(int id, bool on);
  // Checks `id` and clears the other buttons first..last.
  void CheckRadio(int first, int last, int id);

  // State.
  void Enable(int id, bool on);
  bool IsEnabled(int id) const;
  void Show(int id, bool on);
  void Focus(int id);
  int FocusId() const;  // id of the control with the focus, 0 when none

  // List boxes and combo boxes. Indexes count from 0; -1 means none.
  int ListAdd(int id, std::string_view text, std::intptr_t data = 0);
  void ListDelete(int id, int index);
  void ListClear(int id);
  int ListCount(int id) const;
  int ListSel(int id) const;
  void ListSetSel(int id, int index);
  std::string ListText(int id, int index) const;
  std::intptr_t ListData(int id, int index) const;
  void ListSetData(int id, int index, std::intptr_t data);
  // First item from `start`+1 whose text begins with `prefix` (no case), or -1.
  int ListFindPrefix(int id, std::string_view prefix, int start = -1) const;
  // First item whose text equals `text` (no case), or -1.
  int ListFindExact(int id, std::string_view text, int start = -1) const;

  // Closes the dialog with `result`.
  void End(int result);
  bool Ended() const { return ended_; }
  int Result() const { return result_; }

 private:
  friend class DialogWindow;
  friend class DialogRunner;
  friend class DialogSession;
  DialogWindow* window_ = nullptr;
  bool ended_ = false;
  int result_ = 0;
};

// What a test script does to a dialog while it is "shown": it plays the
// user through the same controls, and the procedure gets the same
// notifications a real user would cause.
class DialogSession {
 public:
  explicit DialogSession(DialogProc& proc) : proc_(proc) {}
  DialogProc& proc() { return proc_; }
  // Types a text into an edit (replacing its text) and notifies EN_CHANGE.
  void Type(int id, std::string_view text);
  // Clicks a button, check box or radio button (toggling or checking it
  // first as the control would) and notifies BN_CLICKED.
  void Click(int id);
  // Selects a list or combo item and notifies the selection change.
  void Select(int id, int index);
  // Double-clicks a list item (selecting it first).
  void DoubleClick(int id, int index);
  // Reads.
  std::string Text(int id) const { return proc_.ItemText(id); }
  bool Checked(int id) const { return proc_.IsChecked(id); }
  bool Enabled(int id) const { return proc_.IsEnabled(id); }
  std::vector<std::string> Items(int id) const;
  bool Ended() const { return proc_.Ended(); }

 private:
  DialogProc& proc_;
};

// The one modal runner. Run builds the dialog's widgets from the template,
// calls Init, and shows it modally until the procedure calls End; it
// returns the result. With a script queued for the template's name, the
// script plays the user instead of the event loop (the dialog is never
// shown); a script that leaves the dialog open ends it with Cancel.
//
// It also runs modeless dialogs, which the caller drives: Open builds the
// dialog, calls Init and shows it without waiting; Pump lets it take the
// input waiting for it; Close destroys it. A script queued for a modeless
// dialog's name stays with it from Open to Close and plays the user once
// at every Pump. A modeless dialog without a script in a scripted run sees
// no input at all.
class DialogRunner {
 public:
  using ScriptFn = std::function<void(DialogSession&)>;

  DialogRunner();
  ~DialogRunner();
  DialogRunner(const DialogRunner&) = delete;
  DialogRunner& operator=(const DialogRunner&) = delete;

  int Run(DialogProc& proc, const DialogTemplate& tpl);

  void Open(DialogProc& proc, const DialogTemplate& tpl);
  void Pump(DialogProc& proc);
  void Close(DialogProc& proc);

  // The window (a QWidget*) that owns the dialogs: the main window once it
  // exists, else none.
  void SetParent(void* parent) { parent_ = parent; }
  void* Parent() const { return parent_; }

  // Told the first character a text entry of a dialog refuses: record text
  // takes only what Windows-1252 holds (controls marked kPathText aside).
  std::function<void(char32_t)> onRefusedCharacter;

  // Test hook: the next Run of a dialog named `name` runs `script`.
  void Script(const std::string& name, ScriptFn script);
  // Scripted runs only: a dialog without a script is an error in a test;
  // it is recorded here and closed with Cancel.
  bool scriptedOnly = false;
  std::vector<std::string> unscripted;
  // Names of every dialog run, in order.
  std::vector<std::string> ran;

 private:
  struct Modeless;
  static void CloseAll(DialogRunner& runner);
  std::deque<std::pair<std::string, std::function<void(DialogSession&)>>> scripts_;
  std::vector<std::shared_ptr<Modeless>> modeless_;
  // Closes the modeless dialogs still open: set by the first Open, so that
  // a runner that never showed a dialog needs none of the widget code (the
  // command-line tools hold one without loading the widget library).
  void (*closeAll_)(DialogRunner& runner) = nullptr;
  void* parent_ = nullptr;
};

}  // namespace orv
