/*
 * Runs the two dialogs that edit a library of entries: a list of the entries beside the available
 * pictures, and a form for a single entry. Both are templates over the entry type, and the small
 * overloads at the top hide the differing field names of the two types. The list procedure keeps
 * its own copy of every entry in blocks_, and each list item carries the index of its copy, so
 * sorting and renaming leave that link intact. The library file is written only from OK, with the
 * entries gathered from the list as it then stands.
 */
#include "dialogs/librarydlg.h"

#include <QImage>
#include <string>
#include <utility>

#include "editor/resources.h"
#include "editor/messages.h"
#include "objects/bitmapfile.h"
#include "objects/library.h"
#include "objects/preview.h"
#include "platform/ascii.h"

namespace orv {

namespace {

// The fields of the two kinds of entry.
std::string NameOf(const LibraryEntry& e) { return FieldText(e.entryName); }
// Overload resolution picks the accessor from the entry's type, which lets the templates below
// name no field themselves.
std::string NameOf(const ConnectorEntry& e) { return FieldText(e.name); }
std::string BitmapOf(const LibraryEntry& e) { return FieldText(e.entryBitmap); }
std::string BitmapOf(const ConnectorEntry& e) { return FieldText(e.bitmapFile); }
std::string CategoryOf(const LibraryEntry& e) { return FieldText(e.entryCategory); }
std::string CategoryOf(const ConnectorEntry& e) { return FieldText(e.category); }
i16 WidthOf(const LibraryEntry& e) { return e.entryWidth; }
i16 WidthOf(const ConnectorEntry& e) { return e.width; }
i16 HeightOf(const LibraryEntry& e) { return e.entryHeight; }
i16 HeightOf(const ConnectorEntry& e) { return e.height; }
void SetNameAndCategory(LibraryEntry& e, std::string_view name, std::string_view category) {
  SetFieldText(e.entryName, name);
  SetFieldText(e.entryCategory, category);
}
void SetNameAndCategory(ConnectorEntry& e, std::string_view name, std::string_view category) {
  SetFieldText(e.name, name);
  SetFieldText(e.category, category);
}

}  // namespace


const LibraryEntry* SelectedLibraryEntry(const DialogProc& proc, int listId,
                                         const std::vector<LibraryEntry>& entries) {
  int sel = proc.ListSel(listId);
  if (sel < 0) return nullptr;
  // A negative item value turns into a huge std::size_t, so the one upper-bound test refuses it as
  // well.
  std::size_t index = static_cast<std::size_t>(proc.ListData(listId, sel));
  return index < entries.size() ? &entries[index] : nullptr;
}

// --- The list dialog ---------------------------------------------------------

using namespace library_list;

DialogTemplate LibraryListTemplate(std::string name, std::string caption, std::string_view listLabel,
                                   std::vector<ControlDef> extra) {
  DialogTemplate tpl{
      std::move(name),
      std::move(caption),
      560,
      330,
      {
          {-1, ControlKind::Static, "Bitmap File", 12, 8, 160, 22},
          {kIdFiles, ControlKind::ListBox, "", 12, 30, 160, 250, kSorted | kPathText},
          {kIdFilePreview, ControlKind::Picture, "", 180, 30, kPreviewSize, kPreviewSize},
          {kIdAdd, ControlKind::Button, "&Add", 180, 128, kPreviewSize, 28},
          {-1, ControlKind::Static, std::string(listLabel), 282, 8, 160, 22},
          {kIdEntries, ControlKind::ListBox, "", 282, 30, 160, 250, kSorted},
          {-1, ControlKind::Static, "Objects", 450, 8, kPreviewSize, 22},
          {kIdEntryPreview, ControlKind::Picture, "", 450, 30, kPreviewSize, kPreviewSize},
          {kIdEdit, ControlKind::Button, "&Edit", 450, 128, kPreviewSize, 28},
          {kIdDelete, ControlKind::Button, "&Delete", 450, 162, kPreviewSize, 28},
      }};
  // The extra controls have the right-hand column between Delete, which ends at 162 + 28 = 190,
  // and the OK row at 292. They go in ahead of OK and Cancel, which stay last in the control
  // order.
  for (ControlDef& c : extra) tpl.controls.push_back(std::move(c));
  tpl.controls.push_back({kIdOk, ControlKind::DefButton, "&OK", 362, 292, 86, 28});
  tpl.controls.push_back({kIdCancel, ControlKind::Button, "&Cancel", 456, 292, 86, 28});
  return tpl;
}

template <typename Entry>
void LibraryListProc<Entry>::Init() {
  SetItemImage(kIdFilePreview, BlankPreview(kPreviewSize, kPreviewSize));
  SetItemImage(kIdEntryPreview, BlankPreview(kPreviewSize, kPreviewSize));
  std::vector<Entry> entries;
  // A failed read still opens the dialog, with whatever entries came back; the flag makes Ok
  // refuse to write until ListReplaced clears it.
  unread_ = !ReadEntries(&entries);
  FillEntries(entries);
  for (const std::string& name : ProgramPictureFiles(ui_.res)) ListAdd(kIdFiles, name);
  // These buttons need a selection to act on, so FileSelected and EntrySelected enable them later.
  Enable(kIdDelete, false);
  Enable(kIdEdit, false);
  Enable(kIdAdd, false);
}

template <typename Entry>
void LibraryListProc<Entry>::Command(int id, int code) {
  switch (id) {
    case kIdFiles:
      if (code == LBN_SELCHANGE) FileSelected();
      break;
    case kIdEntries:
      if (code == LBN_SELCHANGE) EntrySelected();
      else if (code == LBN_DBLCLK) Edit();
      break;
    case kIdAdd:
      if (code == BN_CLICKED) Add();
      break;
    case kIdEdit:
      if (code == BN_CLICKED) Edit();
      break;
    case kIdDelete:
      if (code == BN_CLICKED) Delete();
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

// Clears only the list, not blocks_. After three entries are replaced by two, the new items carry
// indexes 3 and 4, and copies 0 to 2 stay behind without an item.
template <typename Entry>
void LibraryListProc<Entry>::FillEntries(const std::vector<Entry>& entries) {
  ListClear(kIdEntries);
  for (const Entry& e : entries) AddEntry(e);
}

// Returns the position in the list, which is sorted by name, and not the index in blocks_. A tenth
// entry gets block index 9 wherever its name places it.
template <typename Entry>
int LibraryListProc<Entry>::AddEntry(const Entry& e) {
  blocks_.push_back(std::make_unique<Entry>(e));
  return ListAdd(kIdEntries, NameOf(e), static_cast<std::intptr_t>(blocks_.size() - 1));
}

// Goes from list position to item data to block. The pointer stays valid while blocks_ grows,
// because the vector moves the unique_ptrs and not the entries they own.
template <typename Entry>
Entry* LibraryListProc<Entry>::EntryAt(int index) {
  if (index < 0) return nullptr;
  std::size_t block = static_cast<std::size_t>(ListData(kIdEntries, index));
  return block < blocks_.size() ? blocks_[block].get() : nullptr;
}

template <typename Entry>
void LibraryListProc<Entry>::FileSelected() {
  int sel = ListSel(kIdFiles);
  if (sel < 0) return;
  const std::string name = ListText(kIdFiles, sel);
  PreviewPicture picture{name.substr(0, 12)};
  ReadProgramBitmapSize(ui_.res, name, &picture.width, &picture.height);
  Enable(kIdAdd, true);
  SetItemImage(kIdFilePreview, DrawPreview(ui_.res, picture, kPreviewSize, kPreviewSize));
}

template <typename Entry>
void LibraryListProc<Entry>::EntrySelected() {
  const Entry* e = EntryAt(ListSel(kIdEntries));
  if (!e) return;
  Enable(kIdEdit, true);
  Enable(kIdDelete, true);
  SetItemImage(kIdEntryPreview, DrawPreview(ui_.res, PreviewOfEntry(*e), kPreviewSize, kPreviewSize));
}

// A new entry for the chosen picture, then its definition dialog. A
// picture that cannot be read shows its error and is not added.
template <typename Entry>
void LibraryListProc<Entry>::Add() {
  int sel = ListSel(kIdFiles);
  if (sel < 0) return;
  const std::string name = ListText(kIdFiles, sel);
  QImage picture;
  int w = 0, h = 0;
  if (!LoadProgramBitmap(ui_.res, name, &picture, &w, &h)) return;
  // The new item must be selected first, since EntrySelected and Edit both work on the current
  // selection. The entry stays listed however the definition dialog ends.
  ListSetSel(kIdEntries, AddEntry(NewEntry(name, w, h)));
  EntrySelected();
  Edit();
}

// The definition dialog on the selected entry; the entry is then listed
// again under its possibly new name.
template <typename Entry>
void LibraryListProc<Entry>::Edit() {
  int sel = ListSel(kIdEntries);
  Entry* e = EntryAt(sel);
  if (!e) return;
  // The block index has to be read before ListDelete, after which the item that held it is gone.
  const std::intptr_t block = ListData(kIdEntries, sel);
  EditEntry(*e);
  // Removing and adding the item again lets the sorted list place it by its new name: "Arrow"
  // renamed to "Valve" moves down past "Box". The same block index is reused, so the edited copy
  // is not duplicated.
  ListDelete(kIdEntries, sel);
  ListSetSel(kIdEntries, ListAdd(kIdEntries, NameOf(*e), block));
  EntrySelected();
}

// Takes away the list item only. Its copy remains in blocks_, but Ok walks the list items and so
// leaves the entry out of what it writes.
template <typename Entry>
void LibraryListProc<Entry>::Delete() {
  int sel = ListSel(kIdEntries);
  if (sel < 0) return;
  ListDelete(kIdEntries, sel);
  SetItemImage(kIdEntryPreview, BlankPreview(kPreviewSize, kPreviewSize));
  Enable(kIdDelete, false);
  Enable(kIdEdit, false);
}

template <typename Entry>
void LibraryListProc<Entry>::Ok() {
  std::vector<Entry> entries;
  // Walking the list instead of blocks_ gives the sorted order and skips copies whose item was
  // deleted or replaced.
  for (int i = 0; i < ListCount(kIdEntries); ++i)
    if (const Entry* e = EntryAt(i)) entries.push_back(*e);
  if (unread_) {
    // Writing the list would lose the entries the file holds.
    ShowText(ui_.res, 5000,
             "Unable to read " + AsciiUppered(FileName()) + ": the list was not written, so that its entries are kept");
    return;
  }
  // On a failed write the dialog stays open with the edited list intact, so OK can be tried again.
  if (!WriteEntries(entries)) return;
  End(kIdOk);
}

// The member definitions are in this source file and the header declares these instantiations
// extern, so another entry type needs a line in both places.
template class LibraryListProc<LibraryEntry>;
template class LibraryListProc<ConnectorEntry>;

// --- The definition dialog ---------------------------------------------------

using namespace entry_definition;

// Fills the form from the entry. The picture file name is only displayed here: Ok does not read it
// back.
template <typename Entry>
void EntryDefinitionProc<Entry>::Init() {
  SetItemText(kIdName, NameOf(entry_));
  SetItemText(kIdBitmap, BitmapOf(entry_));
  SetItemText(kIdCategory, CategoryOf(entry_));
  SetItemText(kIdWidth, std::to_string(WidthOf(entry_)));
  SetItemText(kIdHeight, std::to_string(HeightOf(entry_)));
  LimitText(kIdName, nameChars_);
  LimitText(kIdCategory, 20);
  LimitText(kIdWidth, sizeChars_);
  LimitText(kIdHeight, sizeChars_);
  Focus(kIdName);
}

template <typename Entry>
void EntryDefinitionProc<Entry>::Command(int id, int code) {
  if (code != BN_CLICKED) return;
  if (id == kIdOk) Ok();
  else if (id == kIdCancel) End(kIdCancel);
}

// entry_ refers to the caller's entry, so the name and category are changed even when StoreSizes
// then refuses and the user cancels. LibraryListProc::Edit therefore lists the entry again without
// asking how the dialog ended.
template <typename Entry>
void EntryDefinitionProc<Entry>::Ok() {
  SetNameAndCategory(entry_, ItemText(kIdName, nameChars_), ItemText(kIdCategory, 19));
  if (!StoreSizes()) return;
  End(kIdOk);
}

template class EntryDefinitionProc<LibraryEntry>;
template class EntryDefinitionProc<ConnectorEntry>;

}  // namespace orv
