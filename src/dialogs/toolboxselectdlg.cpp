/*
 * Lets the user assign library entries to toolbox buttons, working on a private copy of the table.
 * Selecting an entry shows its preview and enables the buttons; clicking a button stores the entry
 * in that slot and disables them again. Each assignment therefore starts with a new selection in
 * the list. OK writes the copy to disk before the dialog may close, and AskToolbox then returns
 * it.
 */
#include "dialogs/toolboxselectdlg.h"

#include <cstring>
#include <string>
#include <vector>

#include "dialogs/librarydlg.h"
#include "objects/library.h"
#include "objects/preview.h"
#include "objects/toolbox.h"

namespace orv {

namespace {

using namespace toolbox_select;

constexpr int kPreviewSize = 96;

class ToolboxSelectProc : public DialogProc {
 public:
  ToolboxSelectProc(Resources& res, const ToolboxTable& table) : res_(res), table_(table) {}

  const ToolboxTable& table() const { return table_; }

  void Init() override {
    SetItemImage(kIdPreview, BlankPreview(kPreviewSize, kPreviewSize));
    ReadLibraryFile(res_, "object.dat", &entries_);
    // The list is sorted, so a row's position need not match its index in entries_. The index goes
    // along as the item's data.
    for (std::size_t i = 0; i < entries_.size(); ++i)
      ListAdd(kIdEntries, FieldText(entries_[i].entryName), static_cast<std::intptr_t>(i));
    for (int id = kFirstToolButton; id <= kLastToolButton; ++id) DrawButton(id, true);
    // EnableButtons starts one id later, so this button stays disabled for the life of the dialog.
    Enable(kFirstToolButton, false);
    EnableButtons(false);
  }

  void Command(int id, int code) override {
    if (id == kIdEntries && code == LBN_SELCHANGE) {
      Selected();
    } else if (id > kFirstToolButton && id <= kLastToolButton && code == BN_CLICKED) {
      Place(id);
    } else if (id == kIdOk && code == BN_CLICKED) {
      // The dialog ends with kIdOk only after a successful write. After a failure the edited table
      // is kept and OK can be pressed again.
      if (WriteToolboxFile(res_, table_)) End(kIdOk);
    } else if (id == kIdCancel && code == BN_CLICKED) {
      End(kIdCancel);
    }
  }

 private:
  void DrawButton(int id, bool normal) {
    SetItemImage(id, ToolButtonPicture(res_, table_, id, kToolButtonWidth, kToolButtonHeight, normal));
  }

  void EnableButtons(bool on) {
    for (int id = kFirstToolButton + 1; id <= kLastToolButton; ++id) Enable(id, on);
  }

  const LibraryEntry* SelectedEntry() const { return SelectedLibraryEntry(*this, kIdEntries, entries_); }

  // With no entry selected the buttons are disabled and the last preview stays.
  void Selected() {
    const LibraryEntry* e = SelectedEntry();
    EnableButtons(e != nullptr);
    if (!e) return;
    SetItemImage(kIdPreview, DrawPreview(res_, PreviewOfEntry(*e), kPreviewSize, kPreviewSize));
  }

  // The chosen entry goes onto the button's slot; the button shows it
  // selected, the others normal.
  void Place(int id) {
    const LibraryEntry* e = SelectedEntry();
    if (!e) return;
    // Slots count from the first button: id 103 is slot 2. The slot must be filled before
    // DrawButton below, which draws the picture from table_.
    table_.slots[id - kFirstToolButton] = *e;
    // Returns the previously placed button to its normal look. It is skipped when nothing was
    // placed yet, or when the same button is about to be redrawn anyway.
    if (lastPlaced_ != 0 && lastPlaced_ != id) DrawButton(lastPlaced_, true);
    DrawButton(id, false);
    lastPlaced_ = id;
    // Clearing the selection and disabling the buttons keeps a second click from placing the same
    // entry again.
    ListSetSel(kIdEntries, -1);
    EnableButtons(false);
  }

  Resources& res_;
  ToolboxTable table_;
  int lastPlaced_ = 0;  // the button drawn selected
  std::vector<LibraryEntry> entries_;
};

}  // namespace

const DialogTemplate& ToolboxSelectTemplate() {
  static const DialogTemplate tpl = [] {
    DialogTemplate t{"TOOLBOXSELECT", "Configure ToolBox", 360, 330, {}};
    // The buttons as in the toolbox: two columns of six.
    for (int k = 0; k < 12; ++k) {
      // Even k falls in the left column, odd k in the right, and k / 2 is the row: k = 5 gives
      // column 1, row 2. Buttons are 4 pixels larger than their picture and spaced by 6, leaving a
      // gap of 2.
      const int id = kFirstToolButton + k;
      t.controls.push_back({id, ControlKind::PictureButton, "", 12 + (k % 2) * (kToolButtonWidth + 6),
                            12 + (k / 2) * (kToolButtonHeight + 6), kToolButtonWidth + 4, kToolButtonHeight + 4});
    }
    t.controls.push_back({-1, ControlKind::Static, "Object List", 120, 8, 120, 22});
    t.controls.push_back({kIdEntries, ControlKind::ListBox, "", 120, 30, 120, 250, kSorted});
    t.controls.push_back({kIdPreview, ControlKind::Picture, "", 252, 30, kPreviewSize, kPreviewSize});
    t.controls.push_back({kIdOk, ControlKind::DefButton, "&OK", 252, 252, 96, 28});
    t.controls.push_back({kIdCancel, ControlKind::Button, "&Cancel", 252, 288, 96, 28});
    return t;
  }();
  return tpl;
}

ToolboxChoice AskToolbox(DialogContext ui, const ToolboxTable& table) {
  ToolboxSelectProc proc(ui.res, table);
  ToolboxChoice choice;
  // Any end but OK returns the default choice, with result 0 and an untouched table.
  if (ui.dialogs.Run(proc, ToolboxSelectTemplate()) != kIdOk) return choice;
  choice.result = 1;
  choice.table = proc.table();
  return choice;
}

}  // namespace orv
