// The state of the window's chrome: the menu items' gray and check marks,
// the toolbar buttons, the status text and the toolbar text box, computed
// by one pure function from the document, the selection and the view.
// Nothing below the shell grays, checks or sets a text: after each message
// or command the shell computes this and shows what differs from what it
// showed before.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "editor/editor.h"

namespace orv {

struct MenuItemState {
  bool grayed = false;
  bool checked = false;
  bool operator==(const MenuItemState&) const = default;
};

// The toolbar text box: enabled with the text of `target` (0: the text of
// the object picked last, which nothing takes), filled and focused again
// whenever `serial` changes; disabled and empty otherwise.
struct TextBoxView {
  bool enabled = false;
  std::string text;
  Handle target = 0;
  std::uint64_t serial = 0;
};

struct ChromeState {
  // The menu items with a mark, by command id; every other item is enabled
  // and unchecked.
  std::map<int, MenuItemState> menu;
  // The toolbar buttons that can be disabled (Copy, Cut, Paste), by id.
  std::map<int, bool> buttonEnabled;
  // The status bar: its subject (shown again whenever it is set anew) and
  // the subject's text.
  StatusSubject status;
  std::string statusText;
  TextBoxView textBox;

  bool Grayed(int id) const;
  bool Checked(int id) const;
  bool ButtonEnabled(int id) const;
};

// The chrome for `doc`, `sel` and `view`, with the TOOLBOX window open or
// not (`toolboxShown`).
ChromeState ComputeChrome(const Document& doc, const InteractionState& sel, const ViewState& view, bool toolboxShown);

}  // namespace orv
