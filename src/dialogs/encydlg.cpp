#include "dialogs/encydlg.h"

#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <vector>
#include <utility>

#include "connections/upkeep.h"
#include "diagram/rects.h"
#include "editor/editor.h"
#include "editor/menustate.h"
#include "editor/messages.h"
#include "editor/pagebitmap.h"
#include "editor/programfiles.h"
#include "objects/preview.h"
#include "objects/referlist.h"
#include "render/redraw.h"

namespace orv {

namespace {

using namespace ency_dialog;

constexpr int kPreviewWidth = 110, kPreviewHeight = 110;

class EncyProc : public DialogProc {
 public:
  EncyProc(Editor& ed, std::string_view key, bool group) : ed_(ed), key_(key), group_(group) {}

  bool applied = false;

  void Init() override {
    if (group_) {
      SetCaption("Refer List - Group");
      Show(kIdAdd, false);
    } else {
      SetCaption("Refer List - " + (key_.empty() ? std::string("Untitled") : key_));
      Enable(kIdAdd, !key_.empty());
    }
    Enable(kIdDelete, false);
    SetItemImage(kIdPreview, BlankPreview(kPreviewWidth, kPreviewHeight));
    Load();
  }

  void Command(int id, int code) override {
    switch (id) {
      case kIdList:
        if (code == LBN_SELCHANGE) Selected();
        else if (code == LBN_DBLCLK) Ok();
        break;
      case kIdOk:
        if (code == BN_CLICKED) Ok();
        break;
      case kIdAdd:
        if (code == BN_CLICKED && !group_) Add();
        break;
      case kIdDelete:
        if (code == BN_CLICKED) Delete();
        break;
      case kIdCancel:
        if (code != BN_CLICKED) return;
        if (group_) {
          ed_.Host().InvalidateCanvas(nullptr, false);
          DropGroupSelection(ed_);
        }
        End(kIdCancel);
        break;
      default:
        break;
    }
  }

  // Writes the list back to ency.dat, in list order: the Add item as the
  // selected object is now. A file that exists but could not be read is
  // left as it is (its entries were never shown, so writing the list
  // would lose them).
  void Save() {
    if (!loaded_) {
      std::error_code ec;
      std::optional<std::string> path = ProgramFilePath(ed_, "ency.dat");
      if (path && std::filesystem::exists(*path, ec)) {
        if (changed_) ShowMessage(ed_, 5080);
        return;
      }
    }
    std::vector<ObjectRecord> records;
    for (const Item& item : items_) {
      if (item.block) {
        records.push_back(*item.block);
      } else if (const ObjectRecord* o = std::as_const(ed_.store).Object(item.object)) {
        records.push_back(*o);
      }
    }
    WriteReferList(ed_, records);
  }

 private:
  // One list item: an entry read from the file (its own block), or the
  // selected object itself (added with "&Add").
  struct Item {
    std::unique_ptr<ObjectRecord> block;
    Handle object = 0;
  };

  const ObjectRecord* RecordOf(const Item& item) const {
    return item.block ? item.block.get() : ed_.store.Object(item.object);
  }

  void Insert(Item item, const ObjectRecord& record) {
    int index = ListAdd(kIdList, ReferItemText(record));
    if (index < 0) return;
    items_.insert(items_.begin() + index, std::move(item));
  }

  void Load() {
    Enable(kIdOk, false);
    std::vector<ObjectRecord> entries;
    loaded_ = ReadReferList(ed_, &entries);
    const ObjectRecord* keyed = nullptr;
    for (const ObjectRecord& e : entries) {
      Item item;
      item.block = std::make_unique<ObjectRecord>(e);
      const ObjectRecord* record = item.block.get();
      Insert(std::move(item), e);
      if (FieldText(e.name) == key_) keyed = record;
    }
    if (keyed) {
      for (std::size_t i = 0; i < items_.size(); ++i)
        if (items_[i].block.get() == keyed) ListSetSel(kIdList, static_cast<int>(i));
      Enable(kIdAdd, false);
      Enable(kIdOk, true);
      Enable(kIdDelete, true);
      Preview();
    }
  }

  const ObjectRecord* SelectedEntry() const {
    int sel = ListSel(kIdList);
    if (sel < 0 || sel >= static_cast<int>(items_.size())) return nullptr;
    return RecordOf(items_[static_cast<std::size_t>(sel)]);
  }

  void Preview() {
    const ObjectRecord* e = SelectedEntry();
    if (!e) return;
    SetPreviewObject(ed_, *e);
    SetItemImage(kIdPreview, DrawPreview(ed_, kPreviewWidth, kPreviewHeight));
  }

  void Selected() {
    if (ListSel(kIdList) < 0) return;
    Enable(kIdOk, true);
    Enable(kIdDelete, true);
    Preview();
  }

  void Ok() {
    const ObjectRecord* chosen = SelectedEntry();
    if (!chosen) return;
    const ObjectRecord entry = *chosen;
    if (group_) ApplyGroup(entry);
    else ApplySingle(entry);
    End(kIdOk);
  }

  void ApplySingle(const ObjectRecord& entry) {
    const Handle h = ed_.sel.hSelObject;
    ObjectRecord* o = ed_.store.Object(h);
    if (!o) return;
    ed_.sel.rcUpdate = o->extentRect;
    ApplyReferShape(*o, entry);
    ed_.sel.rcUpdate = UnionRect(ed_.sel.rcUpdate, o->extentRect);
    AddObjectConnectionsToUpdate(ed_, h);
    if (Ask(ed_, 9000) == IDNO) {
      if ((o = ed_.store.Object(h))) ApplyReferDetails(*o, entry);
    }
    applied = true;
  }

  void ApplyGroup(const ObjectRecord& entry) {
    const bool shapeOnly = Ask(ed_, 9000) != IDNO;
    std::unique_ptr<Dc> canvas = NewCanvasContext(ed_);
    for (Handle h : ed_.store.Handles(ChainKind::Objects)) {
      ObjectRecord* o = ed_.store.Object(h);
      if (!o) continue;
      Rect16 device = NormalizeRect(canvas->LPtoDP(o->pictureRect), false);
      if (!RectsIntersect(device, ed_.sel.rcSelection)) continue;
      ApplyReferEntry(*o, entry, shapeOnly);
      applied = true;
    }
    canvas.reset();
    ed_.sel.nCurrentTool = 0;
    RedrawWholePage(ed_);
    DropGroupSelection(ed_);
    ed_.doc.bSaved = 0;
  }

  void Add() {
    const ObjectRecord* o = std::as_const(ed_.store).Object(ed_.sel.hSelObject);
    if (!o || key_.empty()) return;
    Item item;
    item.object = ed_.sel.hSelObject;
    int index = ListAdd(kIdList, ReferItemText(*o));
    if (index >= 0) {
      items_.insert(items_.begin() + index, std::move(item));
      ListSetSel(kIdList, index);
    }
    changed_ = true;
    End(kIdAdd);
  }

  void Delete() {
    int sel = ListSel(kIdList);
    if (sel < 0 || sel >= static_cast<int>(items_.size())) {
      ShowMessage(ed_, 5110);
      return;
    }
    ListDelete(kIdList, sel);
    items_.erase(items_.begin() + sel);
    changed_ = true;
    Enable(kIdOk, false);
    Enable(kIdDelete, false);
    SetItemImage(kIdPreview, BlankPreview(kPreviewWidth, kPreviewHeight));
  }

  Editor& ed_;
  std::string key_;
  bool group_;
  bool loaded_ = false;
  bool changed_ = false;
  std::vector<Item> items_;
};

int RunEncy(Editor& ed, std::string_view key, bool group) {
  if (!ed.dialogs) return 0;
  EncyProc proc(ed, key, group);
  ed.dialogs->Run(proc, EncyTemplate());
  proc.Save();
  return proc.applied ? 1 : 0;
}

}  // namespace

const DialogTemplate& EncyTemplate() {
  static const DialogTemplate tpl{
      "ENCY",
      "Refer List",
      400,
      250,
      {
          {kIdList, ControlKind::ListBox, "", 12, 12, 250, 226, kSorted},
          {kIdPreview, ControlKind::Picture, "", 276, 12, kPreviewWidth, kPreviewHeight},
          {kIdOk, ControlKind::DefButton, "&OK", 276, 134, 110, 24},
          {kIdCancel, ControlKind::Button, "&Cancel", 276, 162, 110, 24},
          {kIdAdd, ControlKind::Button, "&Add", 276, 190, 110, 24},
          {kIdDelete, ControlKind::Button, "&Delete", 276, 218, 110, 24},
      }};
  return tpl;
}

int ReferObject(Editor& ed, std::string_view key) { return RunEncy(ed, key, false); }

int ReferGroup(Editor& ed) { return RunEncy(ed, {}, true); }

}  // namespace orv
