/*
 * Lets the user pick one library entry, shown by category with a preview. The library is read once
 * at opening, and both lists are rebuilt from that copy whenever the category changes. Item data
 * ties each listed name to its index in the copy, from which the preview and the final choice are
 * taken. The caller receives the chosen entry and the category last shown, and nothing is written
 * back.
 */
#include "dialogs/objlistdlg.h"

#include <string>
#include <vector>

#include "dialogs/librarydlg.h"
#include "editor/resources.h"
#include "objects/library.h"
#include "objects/preview.h"

namespace orv {

namespace {

using namespace object_list;

constexpr int kPreviewWidth = 110, kPreviewHeight = 110;

class ObjectListProc : public DialogProc {
 public:
  ObjectListProc(Resources& res, const std::string& category, const std::string& lastChosen)
      : res_(res), lastChosen_(lastChosen) {
    SetFieldText(current_, category);
  }

  bool chosen = false;
  LibraryEntry entry{};
  std::string Category() const { return FieldText(current_); }

  void Init() override {
    SetItemImage(kIdPreview, BlankPreview(kPreviewWidth, kPreviewHeight));
    // entries_ is not altered after this, so the indexes held as item data stay valid for as long
    // as the dialog runs.
    ReadLibraryFile(res_, "object.dat", &entries_);
    Fill();
  }

  void Command(int id, int code) override {
    switch (id) {
      case kIdEntries:
        if (code == LBN_SELCHANGE) Selected();
        else if (code == LBN_DBLCLK) Ok();
        break;
      case kIdCategory:
        if (code == CBN_SELCHANGE || code == CBN_DBLCLK) CategoryChosen();
        break;
      case kIdOk:
        if (code == BN_CLICKED) Ok();
        break;
      case kIdCancel:
        if (code == BN_CLICKED) End(kIdCancel);
        break;
      default:
        break;
    }
  }

 private:
  // Fills both lists in one pass over the entries. With no current category, the first non-empty
  // one in file order is adopted: if the file starts with "Pumps" and then has "Arrows", "Pumps"
  // is shown although "Arrows" sorts first.
  void Fill() {
    ListClear(kIdCategory);
    ListClear(kIdEntries);
    char (&current)[21] = current_;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
      const LibraryEntry& e = entries_[i];
      const std::string category = FieldText(e.entryCategory);
      if (ListFindPrefix(kIdCategory, category) < 0) ListAdd(kIdCategory, category);
      if (category == FieldText(current)) {
        ListSetSel(kIdCategory, ListFindPrefix(kIdCategory, category));
      } else if (current[0] == '\0') {
        SetFieldText(current, category);
        ListSetSel(kIdCategory, ListFindPrefix(kIdCategory, category));
      }
      // The list is filtered and sorted, so a position there is no index in entries_. With "Valve"
      // at 0 and "Box" at 1 in one category, "Box" is listed first but carries 1.
      if (category == FieldText(current))
        ListAdd(kIdEntries, FieldText(e.entryName), static_cast<std::intptr_t>(i));
    }
    // Refilling drops the selection, so OK is off until Selected finds an entry again.
    Enable(kIdOk, false);
    const std::string& last = lastChosen_;
    // lastChosen_ is kept while the dialog runs, so coming back to its category selects that entry
    // again.
    int sel = last.empty() ? -1 : ListFindPrefix(kIdEntries, last);
    if (sel >= 0) {
      ListSetSel(kIdEntries, sel);
      Selected();
    }
  }

  const LibraryEntry* SelectedEntry() const { return SelectedLibraryEntry(*this, kIdEntries, entries_); }

  void Selected() {
    const LibraryEntry* e = SelectedEntry();
    if (!e) {
      Enable(kIdOk, false);
      return;
    }
    Enable(kIdOk, true);
    SetItemImage(kIdPreview, DrawPreview(res_, PreviewOfEntry(*e), kPreviewWidth, kPreviewHeight));
  }

  void CategoryChosen() {
    int sel = ListSel(kIdCategory);
    if (sel < 0) return;
    // The text must be copied into current_ before Fill, which clears the category list it comes
    // from.
    SetFieldText(current_, ListText(kIdCategory, sel));
    Fill();
  }

  // Reached from the button and from a double click. Without a selected entry the dialog stays
  // open.
  void Ok() {
    const LibraryEntry* e = SelectedEntry();
    if (!e) return;
    entry = *e;
    chosen = true;
    End(kIdOk);
  }

  Resources& res_;
  std::string lastChosen_;
  char current_[21] = {};  // the category shown, as the DefaultDefinition keeps it
  std::vector<LibraryEntry> entries_;
};

}  // namespace

const DialogTemplate& ObjectListTemplate() {
  static const DialogTemplate tpl{
      "OBJLIST",
      "Object List",
      380,
      280,
      {
          {-1, ControlKind::Static, "Category", 12, 10, 80, 22},
          {kIdCategory, ControlKind::ComboList, "", 92, 8, 160, 26, kSorted},
          {kIdEntries, ControlKind::ListBox, "", 12, 44, 240, 224, kSorted},
          {kIdPreview, ControlKind::Picture, "", 262, 44, kPreviewWidth, kPreviewHeight},
          {kIdOk, ControlKind::DefButton, "&OK", 262, 206, 106, 28},
          {kIdCancel, ControlKind::Button, "&Cancel", 262, 240, 106, 28},
      }};
  return tpl;
}

ObjectListChoice AskObjectFromList(DialogContext ui, const std::string& category, const std::string& lastChosen) {
  ObjectListProc proc(ui.res, category, lastChosen);
  ObjectListChoice choice;
  // The entry is copied only after OK on a selection, while the category is returned after Cancel
  // too.
  choice.chosen = ui.dialogs.Run(proc, ObjectListTemplate()) == kIdOk && proc.chosen;
  if (choice.chosen) choice.entry = proc.entry;
  choice.category = proc.Category();
  return choice;
}

}  // namespace orv
