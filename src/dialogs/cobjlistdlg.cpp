#include "dialogs/cobjlistdlg.h"

#include <memory>
#include <string>
#include <vector>

#include "dialogs/cobjdefdlg.h"
#include "editor/editor.h"
#include "objects/bitmapfile.h"
#include "objects/library.h"
#include "objects/preview.h"

namespace orv {

namespace {

enum : int {
  kIdDelete = 203,
  kIdEdit = 440,
  kIdAdd = 702,
  kIdEntries = 801,
  kIdFiles = 1300,
  kIdFilePreview = 1310,
  kIdEntryPreview = 1320,
  kIdReset = 1330,
};
constexpr int kPreviewSize = 90;

class ConfigureObjectProc : public DialogProc {
 public:
  explicit ConfigureObjectProc(Editor& ed) : ed_(ed) {}

  void Init() override {
    SetItemImage(kIdFilePreview, BlankPreview(kPreviewSize, kPreviewSize));
    SetItemImage(kIdEntryPreview, BlankPreview(kPreviewSize, kPreviewSize));
    std::vector<LibraryEntry> entries;
    ReadLibraryFile(ed_, "object.dat", &entries);
    FillEntries(entries);
    for (const std::string& name : ProgramPictureFiles(ed_)) ListAdd(kIdFiles, name);
    Enable(kIdDelete, false);
    Enable(kIdEdit, false);
    Enable(kIdAdd, false);
  }

  void Command(int id, int code) override {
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
      case kIdReset:
        if (code == BN_CLICKED) Reset();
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
  // Each list item owns a private copy of its entry (item data: its index
  // in blocks_; blocks are never removed while the dialog runs).
  int AddEntry(const LibraryEntry& e) {
    blocks_.push_back(std::make_unique<LibraryEntry>(e));
    return ListAdd(kIdEntries, FieldText(e.entryName), static_cast<std::intptr_t>(blocks_.size() - 1));
  }

  LibraryEntry* EntryAt(int index) {
    if (index < 0) return nullptr;
    std::size_t block = static_cast<std::size_t>(ListData(kIdEntries, index));
    return block < blocks_.size() ? blocks_[block].get() : nullptr;
  }

  void FillEntries(const std::vector<LibraryEntry>& entries) {
    ListClear(kIdEntries);
    for (const LibraryEntry& e : entries) AddEntry(e);
  }

  void FileSelected() {
    int sel = ListSel(kIdFiles);
    if (sel < 0) return;
    const std::string name = ListText(kIdFiles, sel);
    SetFieldText(ed_.sel.szCurrentBitmap, name);
    int w = 0, h = 0;
    ReadProgramBitmapSize(ed_, name, &w, &h);
    ed_.sel.nCurrentWidth = static_cast<i16>(w);
    ed_.sel.nCurrentHeight = static_cast<i16>(h);
    Enable(kIdAdd, true);
    SetItemImage(kIdFilePreview, DrawPreview(ed_, kPreviewSize, kPreviewSize));
  }

  void EntrySelected() {
    const LibraryEntry* e = EntryAt(ListSel(kIdEntries));
    if (!e) return;
    SetFieldText(ed_.sel.szCurrentBitmap, FieldText(e->entryBitmap));
    ed_.sel.nCurrentWidth = e->entryWidth;
    ed_.sel.nCurrentHeight = e->entryHeight;
    Enable(kIdEdit, true);
    Enable(kIdDelete, true);
    SetItemImage(kIdEntryPreview, DrawPreview(ed_, kPreviewSize, kPreviewSize));
  }

  // A new entry for the chosen picture, then its definition dialog. A
  // picture that cannot be read shows its error and is not added.
  void Add() {
    int sel = ListSel(kIdFiles);
    if (sel < 0) return;
    const std::string name = ListText(kIdFiles, sel);
    QImage picture;
    int w = 0, h = 0;
    if (!LoadProgramBitmap(ed_, name, &picture, &w, &h)) return;
    int index = AddEntry(NewLibraryEntry(name, w, h));
    ListSetSel(kIdEntries, index);
    EntrySelected();
    Edit();
  }

  // The definition dialog on the selected entry; the entry is then listed
  // again under its possibly new name.
  void Edit() {
    int sel = ListSel(kIdEntries);
    LibraryEntry* e = EntryAt(sel);
    if (!e) return;
    const std::intptr_t block = ListData(kIdEntries, sel);
    EditLibraryEntry(ed_, *e);
    ListDelete(kIdEntries, sel);
    int index = ListAdd(kIdEntries, FieldText(e->entryName), block);
    ListSetSel(kIdEntries, index);
    EntrySelected();
  }

  void Delete() {
    int sel = ListSel(kIdEntries);
    if (sel < 0) return;
    ListDelete(kIdEntries, sel);
    SetItemImage(kIdEntryPreview, BlankPreview(kPreviewSize, kPreviewSize));
    Enable(kIdDelete, false);
    Enable(kIdEdit, false);
  }

  void Reset() {
    std::vector<LibraryEntry> entries;
    ReadLibraryFile(ed_, "objdef.dat", &entries);
    FillEntries(entries);
    Enable(kIdDelete, false);
    Enable(kIdEdit, false);
  }

  void Ok() {
    std::vector<LibraryEntry> entries;
    for (int i = 0; i < ListCount(kIdEntries); ++i)
      if (const LibraryEntry* e = EntryAt(i)) entries.push_back(*e);
    if (!WriteLibraryFile(ed_, "object.dat", entries)) return;
    End(kIdOk);
  }

  Editor& ed_;
  std::vector<std::unique_ptr<LibraryEntry>> blocks_;
};

}  // namespace

const DialogTemplate& ConfigureObjectTemplate() {
  static const DialogTemplate tpl{
      "COBJLST",
      "Configure Object",
      560,
      330,
      {
          {-1, ControlKind::Static, "Bitmap File", 12, 8, 160, 22},
          {kIdFiles, ControlKind::ListBox, "", 12, 30, 160, 250, kSorted | kPathText},
          {kIdFilePreview, ControlKind::Picture, "", 180, 30, kPreviewSize, kPreviewSize},
          {kIdAdd, ControlKind::Button, "&Add", 180, 128, kPreviewSize, 28},
          {-1, ControlKind::Static, "Object List", 282, 8, 160, 22},
          {kIdEntries, ControlKind::ListBox, "", 282, 30, 160, 250, kSorted},
          {-1, ControlKind::Static, "Objects", 450, 8, kPreviewSize, 22},
          {kIdEntryPreview, ControlKind::Picture, "", 450, 30, kPreviewSize, kPreviewSize},
          {kIdEdit, ControlKind::Button, "&Edit", 450, 128, kPreviewSize, 28},
          {kIdDelete, ControlKind::Button, "&Delete", 450, 162, kPreviewSize, 28},
          {kIdReset, ControlKind::Button, "&Reset", 450, 196, kPreviewSize, 28},
          {kIdOk, ControlKind::DefButton, "&OK", 362, 292, 86, 28},
          {kIdCancel, ControlKind::Button, "&Cancel", 456, 292, 86, 28},
      }};
  return tpl;
}

int ConfigureObjects(Editor& ed) {
  if (!ed.dialogs) return 0;
  ConfigureObjectProc proc(ed);
  return ed.dialogs->Run(proc, ConfigureObjectTemplate()) == kIdOk ? 1 : 0;
}

}  // namespace orv
