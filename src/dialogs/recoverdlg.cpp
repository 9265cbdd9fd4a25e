/*
 * Lists the recovery copies and records what the user wants done with them. Init stores each
 * item's index as the data of its row, and that index goes into the choice. Restore and Restore
 * All record their copies and close the dialog, while Discard asks first and then goes on with the
 * remaining rows. The choice is filled as the user works, so earlier discards stand even when the
 * dialog ends with Later.
 */
#include "dialogs/recoverdlg.h"

#include "editor/messages.h"
#include "editor/resources.h"

namespace orv {

using namespace recover_dialog;

namespace {

class RecoverProc : public DialogProc {
 public:
  RecoverProc(Resources& res, const std::vector<RecoveryItem>& items, RecoveryChoice& choice)
      : res_(res), items_(items), choice_(choice) {}

  void Init() override {
    for (std::size_t i = 0; i < items_.size(); ++i)
      ListAdd(kIdList, RecoveryItemText(items_[i]), static_cast<std::intptr_t>(i));
    ListSetSel(kIdList, 0);
    Focus(kIdList);
    Update();
  }

  void Command(int id, int code) override {
    const int sel = ListSel(kIdList);
    if ((id == kIdRestore && code == BN_CLICKED) || (id == kIdList && code == LBN_DBLCLK)) {
      if (sel < 0) return;
      // Rows shift after a discard: with items 0, 1 and 2, discarding row 0 moves item 1 into row
      // 0. The row's data still gives the right index, where sel would not.
      choice_.restore.push_back(static_cast<int>(ListData(kIdList, sel)));
      End(kIdRestore);
    } else if (id == kIdRestoreAll && code == BN_CLICKED) {
      for (int i = 0; i < ListCount(kIdList); ++i) choice_.restore.push_back(static_cast<int>(ListData(kIdList, i)));
      End(kIdRestoreAll);
    } else if (id == kIdDiscard && code == BN_CLICKED) {
      if (sel < 0) return;
      const int index = static_cast<int>(ListData(kIdList, sel));
      // Any answer but Yes leaves both the list and the choice as they were.
      if (AskNaming(res_, 1009, items_[static_cast<std::size_t>(index)].name) != IDYES) return;
      choice_.discard.push_back(index);
      ListDelete(kIdList, sel);
      // With no copy left there is nothing to choose, so the dialog closes as Later does.
      if (ListCount(kIdList) == 0) {
        End(kIdCancel);
        return;
      }
      // The selection stays on the same row unless the last one went: discarding row 2 of three
      // leaves two rows and selects min(2, 1) = 1.
      ListSetSel(kIdList, std::min(sel, ListCount(kIdList) - 1));
      Update();
    } else if (id == kIdList && code == LBN_SELCHANGE) {
      Update();
    } else if (id == kIdCancel && code == BN_CLICKED) {
      End(kIdCancel);
    }
  }

 private:
  // Restore and Discard act on the selected row, so both are disabled without one; Restore All
  // does not need a selection.
  void Update() {
    const bool any = ListSel(kIdList) >= 0;
    Enable(kIdRestore, any);
    Enable(kIdDiscard, any);
  }

  Resources& res_;
  const std::vector<RecoveryItem>& items_;
  RecoveryChoice& choice_;
};

}  // namespace

const DialogTemplate& RecoverTemplate() {
  static const DialogTemplate tpl{
      "RECOVER",
      "Restore Unsaved Diagrams",
      520,
      300,
      {
          {kIdText, ControlKind::Static,
           "Orvanta ended without saving these diagrams. Restore one or all of them; those you do not "
           "restore or discard are offered again at the next start.",
           12, 10, 496, 40},
          {kIdList, ControlKind::ListBox, "", 12, 56, 390, 232, kPathText},
          {kIdRestore, ControlKind::DefButton, "&Restore", 414, 56, 94, 28},
          {kIdRestoreAll, ControlKind::Button, "Restore &All", 414, 92, 94, 28},
          {kIdDiscard, ControlKind::Button, "&Discard", 414, 128, 94, 28},
          {kIdCancel, ControlKind::Button, "&Later", 414, 260, 94, 28},
      }};
  return tpl;
}

std::string RecoveryItemText(const RecoveryItem& item) {
  return item.folder.empty() ? item.name + ", " + item.when : item.name + " in " + item.folder + ", " + item.when;
}

RecoveryChoice AskRecovery(DialogContext ui, const std::vector<RecoveryItem>& items) {
  RecoveryChoice choice;
  // With nothing to offer, no dialog appears and both index lists come back empty.
  if (items.empty()) return choice;
  RecoverProc proc(ui.res, items, choice);
  ui.dialogs.Run(proc, RecoverTemplate());
  return choice;
}

}  // namespace orv
