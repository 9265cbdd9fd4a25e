/*
 * Finds the connections between the two selected objects and lets the user pick one if there are
 * several. The procedure takes the pair from ed.sel and leaves its answer in
 * ed.sel.hSelConnection, where 0 means none. OpenConnectionList reads that answer after the run
 * and passes the pair count to the connection dialog callback. The object handles in ed.sel must
 * therefore be set before the call.
 */
#include "dialogs/connectlistdlg.h"

#include <array>
#include <utility>

#include "connections/upkeep.h"
#include "editor/editor.h"

namespace orv {

namespace {

using namespace connection_list;

// The list keeps the connections' handles by list position; it holds at
// most this many (further connections between the same pair are not
// offered).
constexpr int kMaxListed = 16;

// Null for other values lets the caller choose a different text for each end.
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
  explicit ConnectListProc(Editor& ed) : ed_(ed) {}
  int pairCount = 0;

  void Init() override {
    const Handle a = ed_.sel.hFromObject, b = ed_.sel.hToObject;
    for (Handle h : ed_.store.Handles(ChainKind::Connections)) {
      const ConnectionRecord* c = std::as_const(ed_.store).Connection(h);
      if (!c || !ConnectionJoins(*c, a, b)) continue;
      // A 17th match ends the search, so pairCount never exceeds the size of table_.
      if (pairCount == kMaxListed) break;
      ed_.sel.hSelConnection = h;
      const int at = ListAdd(kIdList, ConnectionListLine(*c));
      if (at >= 0 && at < kMaxListed) table_[at] = h;
      ++pairCount;
    }
    // A single match stays selected and the dialog ends at once. With several, the selection is 0
    // until the user chooses, so closing the window selects nothing.
    if (pairCount != 1) ed_.sel.hSelConnection = 0;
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
      // The position indexes table_, so a missing selection must be turned away first.
      if (sel < 0 || sel >= kMaxListed) return;
      ed_.sel.hSelConnection = table_[sel];
      End(kIdOk);
    } else if (id == kIdCancel && notification == BN_CLICKED) {
      ed_.sel.hSelConnection = 0;
      End(kIdCancel);
    }
  }

 private:
  Editor& ed_;
  std::array<Handle, kMaxListed> table_{};
};

}  // namespace

std::string ConnectionListLine(const ConnectionRecord& c) {
  const char* from = EdgeText(c.fromEdge);
  const char* to = EdgeText(c.toEdge);
  // Edges 1 and 4 give "Left To Bottom".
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

void OpenConnectionList(Editor& ed, int defaultMode, int existed, const ConnectionDialogFn& connectionDialog) {
  if (!ed.dialogs) return;
  ConnectListProc proc(ed);
  ed.dialogs->Run(proc, ConnectListTemplate());
  if (ed.sel.hSelConnection == 0 || !connectionDialog) return;
  // The callback returns 1 to be called again with one more connection: starting from one, results
  // 1, 1, 0 mean calls with counts 1, 2 and 3.
  int pairCount = proc.pairCount;
  while (connectionDialog(defaultMode, existed, pairCount) == 1) ++pairCount;
}

}  // namespace orv
