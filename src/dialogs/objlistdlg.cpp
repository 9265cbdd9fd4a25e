#include "dialogs/objlistdlg.h"

#include <cstring>
#include <string>
#include <vector>

#include "dialogs/librarydlg.h"
#include "editor/editor.h"
#include "objects/library.h"
#include "objects/preview.h"
#include "platform/ascii.h"

namespace orv {

namespace {

using namespace object_list;

constexpr int kPreviewWidth = 110, kPreviewHeight = 110;

// Sets szCurrentBitmap and the picture size from a library entry.
void TakeEntry(Editor& ed, const LibraryEntry& e) {
  std::memcpy(ed.sel.szCurrentBitmap, e.entryBitmap, sizeof e.entryBitmap);
  ed.sel.szCurrentBitmap[sizeof ed.sel.szCurrentBitmap - 1] = '\0';
  ed.sel.nCurrentWidth = e.entryWidth;
  ed.sel.nCurrentHeight = e.entryHeight;
}

class ObjectListProc : public DialogProc {
 public:
  explicit ObjectListProc(Editor& ed) : ed_(ed) {}

  bool chosen = false;

  void Init() override {
    SetItemImage(kIdPreview, BlankPreview(kPreviewWidth, kPreviewHeight));
    ReadLibraryFile(ed_, "object.dat", &entries_);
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
  void Fill() {
    ListClear(kIdCategory);
    ListClear(kIdEntries);
    char (&current)[21] = ed_.DefaultDef.category;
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
      if (category == FieldText(current))
        ListAdd(kIdEntries, FieldText(e.entryName), static_cast<std::intptr_t>(i));
    }
    Enable(kIdOk, false);
    const std::string& last = ed_.library.szLastObject;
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
    TakeEntry(ed_, *e);
    Enable(kIdOk, true);
    SetItemImage(kIdPreview, DrawPreview(ed_, kPreviewWidth, kPreviewHeight));
  }

  void CategoryChosen() {
    int sel = ListSel(kIdCategory);
    if (sel < 0) return;
    SetFieldText(ed_.DefaultDef.category, ListText(kIdCategory, sel));
    Fill();
  }

  void Ok() {
    const LibraryEntry* e = SelectedEntry();
    if (!e) return;
    ed_.sel.nCurrentTool = -1;
    TakeEntry(ed_, *e);
    ed_.library.szLastObject = FieldText(e->entryName);
    chosen = true;
    End(kIdOk);
  }

  Editor& ed_;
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

int ChooseObject(Editor& ed) {
  if (!ed.dialogs) return kChoseNothing;
  ObjectListProc proc(ed);
  if (ed.dialogs->Run(proc, ObjectListTemplate()) != kIdOk || !proc.chosen) return kChoseNothing;
  if (EqualsIgnoringAsciiCase(FieldText(ed.sel.szCurrentBitmap), "connect.bmp")) {
    ed.sel.nCurrentTool = 101;
    return kChoseConnection;
  }
  ed.sel.bPlaceFromList = 1;
  // The picture chosen counts as a change of the diagram.
  ed.history.NoteChange();
  return kChosePicture;
}

}  // namespace orv
