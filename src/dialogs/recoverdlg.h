// The RECOVER dialog: at start, the diagrams that editors which ended
// without saving left in recovery copies, in one list (name, folder, when).
// The user restores one of them or all, discards those not wanted, or
// leaves them for the next start. The dialog only collects the choice; the
// recovery keeper restores and discards.
#pragma once

#include <string>
#include <vector>

#include "editor/dialogcontext.h"
#include "platform/dialog.h"

namespace orv {


// The controls of the RECOVER dialog.
namespace recover_dialog {
enum : int {
  kIdText = 1901,
  kIdList = 1902,
  kIdRestore = 1903,
  kIdRestoreAll = 1904,
  kIdDiscard = 1905,
};
}  // namespace recover_dialog

const DialogTemplate& RecoverTemplate();

// One copy as the list shows it.
struct RecoveryItem {
  std::string name;    // the diagram's file name, or "Untitled"
  std::string folder;  // its folder; empty for an untitled one
  std::string when;    // when the copy was written, as shown
};

// What the user chose, by index into the items: the copies to restore (in
// order) and those to discard for good; the others stay.
struct RecoveryChoice {
  std::vector<int> restore;
  std::vector<int> discard;
};

// The list text of an item: "NAME in FOLDER, WHEN" ("NAME, WHEN" without a
// folder).
std::string RecoveryItemText(const RecoveryItem& item);

// Runs the RECOVER dialog over `items`: Restore (or a double click) takes
// the selected copy, Restore All every one left in the list, Discard asks
// 1009 and takes the selected copy out of the list for good, Later (or
// closing) leaves the rest for the next start.
RecoveryChoice AskRecovery(DialogContext ui, const std::vector<RecoveryItem>& items);

}  // namespace orv
