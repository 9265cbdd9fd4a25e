#include "dialogs/connectordlg.h"

#include <memory>
#include <string>
#include <vector>

#include "connections/connectorlib.h"
#include "dialogs/cctrdefdlg.h"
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
};
constexpr int kPreviewSize = 90;

class ConnectorListProc : public DialogProc {
 public:
  explicit ConnectorListProc(Editor& ed) : ed_(ed) {}

  void Init() override {
    SetItemImage(kIdFilePreview, BlankPreview(kPreviewSize, kPreviewSize));
    SetItemImage(kIdEntryPreview, BlankPreview(kPreviewSize, kPreviewSize));
    std::vector<ConnectorEntry> entries;
    ReadConnectorLibrary(ed_, &entries);
    for (const ConnectorEntry& e : entries) AddEntry(e);
    for (const std::string& name : ProgramPictureFiles(ed_)) ListAdd(kIdFiles, name);
    Enable(kIdDelete, false);
    Enable(kIdAdd, false);
    Enable(kIdEdit, false);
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
  // Each line owns a private copy of its entry (item data: its index in
  // blocks_).
  int AddEntry(const ConnectorEntry& e) {
    blocks_.push_back(std::make_unique<ConnectorEntry>(e));
    return ListAdd(kIdEntries, FieldText(e.name), static_cast<std::intptr_t>(blocks_.size() - 1));
  }

  ConnectorEntry* EntryAt(int index) {
    if (index < 0) return nullptr;
    std::size_t block = static_cast<std::size_t>(ListData(kIdEntries, index));
    return block < blocks_.size() ? blocks_[block].get() : nullptr;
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
    const ConnectorEntry* e = EntryAt(ListSel(kIdEntries));
    if (!e) return;
    SetFieldText(ed_.sel.szCurrentBitmap, FieldText(e->bitmapFile));
    ed_.sel.nCurrentWidth = e->width;
    ed_.sel.nCurrentHeight = e->height;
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
    ListSetSel(kIdEntries, AddEntry(NewConnectorEntry(name, w, h)));
    EntrySelected();
    Edit();
  }

  void Edit() {
    int sel = ListSel(kIdEntries);
    ConnectorEntry* e = EntryAt(sel);
    if (!e) return;
    const std::intptr_t block = ListData(kIdEntries, sel);
    EditConnectorEntry(ed_, *e);
    ListDelete(kIdEntries, sel);
    ListSetSel(kIdEntries, ListAdd(kIdEntries, FieldText(e->name), block));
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

  void Ok() {
    std::vector<ConnectorEntry> entries;
    for (int i = 0; i < ListCount(kIdEntries); ++i)
      if (const ConnectorEntry* e = EntryAt(i)) entries.push_back(*e);
    if (!WriteConnectorLibrary(ed_, entries)) return;
    End(kIdOk);
  }

  Editor& ed_;
  std::vector<std::unique_ptr<ConnectorEntry>> blocks_;
};

}  // namespace

const DialogTemplate& ConnectorListTemplate() {
  static const DialogTemplate tpl{
      "CONNECTOR",
      "Configure Connector",
      560,
      330,
      {
          {-1, ControlKind::Static, "Bitmap File", 12, 8, 160, 22},
          {kIdFiles, ControlKind::ListBox, "", 12, 30, 160, 250, kSorted | kPathText},
          {kIdFilePreview, ControlKind::Picture, "", 180, 30, kPreviewSize, kPreviewSize},
          {kIdAdd, ControlKind::Button, "&Add", 180, 128, kPreviewSize, 28},
          {-1, ControlKind::Static, "Connector List", 282, 8, 160, 22},
          {kIdEntries, ControlKind::ListBox, "", 282, 30, 160, 250, kSorted},
          {-1, ControlKind::Static, "Objects", 450, 8, kPreviewSize, 22},
          {kIdEntryPreview, ControlKind::Picture, "", 450, 30, kPreviewSize, kPreviewSize},
          {kIdEdit, ControlKind::Button, "&Edit", 450, 128, kPreviewSize, 28},
          {kIdDelete, ControlKind::Button, "&Delete", 450, 162, kPreviewSize, 28},
          {kIdOk, ControlKind::DefButton, "&OK", 362, 292, 86, 28},
          {kIdCancel, ControlKind::Button, "&Cancel", 456, 292, 86, 28},
      }};
  return tpl;
}

int ConfigureConnectors(Editor& ed) {
  if (!ed.dialogs) return 0;
  ConnectorListProc proc(ed);
  return ed.dialogs->Run(proc, ConnectorListTemplate()) == kIdOk ? 1 : 0;
}

}  // namespace orv
