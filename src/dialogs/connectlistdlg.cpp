/*
 * Settles which of the connections joining two objects is meant. AskConnectionFromList runs
 * ConnectListProc on them; Init fills the list box and a parallel table of handles, and ends the
 * dialog at once when there is nothing to choose. Otherwise Command turns the selected row back
 * into a handle. The answer travels in `chosen`, not in the dialog's return value.
 */
#include "dialogs/connectlistdlg.h"

#include <array>
#include <utility>


namespace orv {

namespace {

using namespace connection_list;

constexpr int kMaxListed = static_cast<int>(kMaxListedConnections);

const char* EdgeText(int edge) {
  switch (edge) {
    case 1: return "Left";
    case 2: return "Top";
    case 3: return "Right";
    case 4: return "Bottom";
    default: return nullptr;
  }
}

class ConnectListProc : public DialogProc {
 public:
  explicit ConnectListProc(const std::vector<ListedConnection>& between) : between_(between) {}
  Handle chosen = 0;

  // `chosen` follows the loop, so after exactly one entry it already holds the answer. For none or
  // several it goes back to 0, which stays the result until a row is confirmed.
  void Init() override {
    int pairCount = 0;
    for (const ListedConnection& c : between_) {
      if (pairCount == kMaxListed) break;
      chosen = c.handle;
      // The row ListAdd returns is the index into table_. This relies on the list box not being
      // kSorted: a sorted insert would move earlier rows without moving their handles.
      const int at = ListAdd(kIdList, ConnectionListLine(c.record));
      if (at >= 0 && at < kMaxListed) table_[at] = c.handle;
      ++pairCount;
    }
    if (pairCount != 1) chosen = 0;
    if (pairCount < 2) {
      End(kIdOk);  // nothing to choose
      return;
    }
    Enable(kIdOk, false);
  }

  void Command(int id, int notification) override {
    if (id == kIdList && notification == LBN_SELCHANGE) {
      Enable(kIdOk, true);
    } else if ((id == kIdList && notification == LBN_DBLCLK) || (id == kIdOk && notification == BN_CLICKED)) {
      const int sel = ListSel(kIdList);
      if (sel < 0 || sel >= kMaxListed) return;
      chosen = table_[sel];
      End(kIdOk);
    } else if (id == kIdCancel && notification == BN_CLICKED) {
      chosen = 0;
      End(kIdCancel);
    }
  }

 private:
  const std::vector<ListedConnection>& between_;
  std::array<Handle, kMaxListed> table_{};
};

}  // namespace

// Edges 4 and 2 give "Bottom To Top"; edges 0 and 0 give "Auto To " with a trailing blank.
std::string ConnectionListLine(const ConnectionRecord& c) {
  const char* from = EdgeText(c.fromEdge);
  const char* to = EdgeText(c.toEdge);
  return std::string(from ? from : "Auto") + " To " + (to ? to : "");
}

const DialogTemplate& ConnectListTemplate() {
  static const DialogTemplate tpl{"CONNECTLIST",
                                  "Connection List",
                                  300,
                                  220,
                                  {
                                      {kIdList, ControlKind::ListBox, "", 12, 12, 180, 196},
                                      {kIdOk, ControlKind::DefButton, "&Ok", 204, 12, 84, 28},
                                      {kIdCancel, ControlKind::Button, "&Cancel", 204, 48, 84, 28},
                                  }};
  return tpl;
}

ConnectionListChoice AskConnectionFromList(DialogContext ui, const std::vector<ListedConnection>& between) {
  ConnectListProc proc(between);
  ui.dialogs.Run(proc, ConnectListTemplate());
  return ConnectionListChoice{proc.chosen};
}

}  // namespace orv
