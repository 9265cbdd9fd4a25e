/*
 * Shows the refer list, lets the user pick, add or delete entries, and hands the result back as a
 * ReferChoice. RunEncy drives both forms: EncyProc loads the records from the file, keeps them in
 * step with the sorted list box, and TakeList copies them out after the dialog has ended. Nothing
 * is written while the dialog is open; the caller must pass the choice to KeepReferList
 * afterwards, which decides whether the file may be overwritten.
 */
#include "dialogs/encydlg.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <vector>
#include <utility>

#include "editor/messages.h"
#include "editor/programfiles.h"
#include "editor/resources.h"
#include "objects/preview.h"
#include "objects/referlist.h"

namespace orv {

namespace {

using namespace ency_dialog;

constexpr int kPreviewWidth = 110, kPreviewHeight = 110;

class EncyProc : public DialogProc {
 public:
  // The group form when `object` is null.
  EncyProc(Resources& res, std::string_view key, const ObjectRecord* object)
      : res_(res), key_(key), object_(object), group_(object == nullptr) {}

  ReferChoice choice;

  void Init() override {
    if (group_) {
      SetCaption("Refer List - Group");
      Show(kIdAdd, false);
    } else {
      SetCaption("Refer List - " + (key_.empty() ? std::string("Untitled") : key_));
      // Without a name there is nothing to file the object under, so Add stays disabled.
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
        choice.result = kIdCancel;
        End(kIdCancel);
        break;
      default:
        break;
    }
  }

  // The list in list order, into the choice.
  void TakeList() {
    // Runs after the dialog has ended, whichever button closed it, so deletions made before a
    // Cancel are still handed over.
    choice.list.clear();
    for (const auto& item : items_) choice.list.push_back(*item);
    choice.listRead = loaded_;
    choice.listChanged = changed_;
  }

 private:
  // Keeps items_[i] the record of row i. The list box sorts, so a new row can land in the middle:
  // with rows A and C, adding B returns 1 and the record goes in at 1 as well. A record whose row
  // could not be added is dropped, or the two would drift apart.
  void Insert(std::unique_ptr<ObjectRecord> record) {
    int index = ListAdd(kIdList, ReferItemText(*record));
    if (index < 0) return;
    items_.insert(items_.begin() + index, std::move(record));
  }

  void Load() {
    Enable(kIdOk, false);
    std::vector<ObjectRecord> entries;
    loaded_ = ReadReferList(res_, &entries);
    // Remembers the record rather than its row, because later sorted inserts can shift rows. The
    // records live on the heap, so the pointer survives the moves inside items_. If several
    // entries bear the name, the last one read wins.
    const ObjectRecord* keyed = nullptr;
    for (const ObjectRecord& e : entries) {
      auto record = std::make_unique<ObjectRecord>(e);
      if (FieldText(e.name) == key_) keyed = record.get();
      Insert(std::move(record));
    }
    if (keyed) {
      for (std::size_t i = 0; i < items_.size(); ++i)
        if (items_[i].get() == keyed) ListSetSel(kIdList, static_cast<int>(i));
      // An entry of this name exists already, so Add is turned off to avoid a second one.
      Enable(kIdAdd, false);
      Enable(kIdOk, true);
      Enable(kIdDelete, true);
      Preview();
    }
  }

  // Returns null when no row is selected; the pointer is owned by items_ and is valid only until
  // that entry is deleted.
  const ObjectRecord* SelectedEntry() const {
    int sel = ListSel(kIdList);
    if (sel < 0 || sel >= static_cast<int>(items_.size())) return nullptr;
    return items_[static_cast<std::size_t>(sel)].get();
  }

  void Preview() {
    const ObjectRecord* e = SelectedEntry();
    if (!e) return;
    SetItemImage(kIdPreview, DrawPreview(res_, PreviewOfObject(*e), kPreviewWidth, kPreviewHeight));
  }

  void Selected() {
    if (ListSel(kIdList) < 0) return;
    Enable(kIdOk, true);
    Enable(kIdDelete, true);
    Preview();
  }

  // An entry chosen: the question whether only its shape is to be taken
  // is asked here, before the dialog closes.
  void Ok() {
    const ObjectRecord* chosen = SelectedEntry();
    if (!chosen) return;
    // A copy, since the records in items_ go away with the dialog procedure.
    choice.entry = *chosen;
    choice.shapeOnly = Ask(res_, 9000) != IDNO;
    choice.result = kIdOk;
    End(kIdOk);
  }

  void Add() {
    // Repeats the conditions under which Init enables the button, because object_ is dereferenced
    // below.
    if (!object_ || key_.empty()) return;
    int index = ListAdd(kIdList, ReferItemText(*object_));
    if (index >= 0) {
      items_.insert(items_.begin() + index, std::make_unique<ObjectRecord>(*object_));
      ListSetSel(kIdList, index);
    }
    changed_ = true;
    choice.result = kIdAdd;
    End(kIdAdd);
  }

  // Removes the row and its record together to keep the indexes matched. The selection goes with
  // the row, so OK, Delete and the preview are reset until another entry is selected.
  void Delete() {
    int sel = ListSel(kIdList);
    if (sel < 0 || sel >= static_cast<int>(items_.size())) {
      ShowMessage(res_, 5110);
      return;
    }
    ListDelete(kIdList, sel);
    items_.erase(items_.begin() + sel);
    changed_ = true;
    Enable(kIdOk, false);
    Enable(kIdDelete, false);
    SetItemImage(kIdPreview, BlankPreview(kPreviewWidth, kPreviewHeight));
  }

  Resources& res_;
  std::string key_;
  const ObjectRecord* object_;  // the single form's object, for Add
  bool group_;
  bool loaded_ = false;
  bool changed_ = false;
  // The list's records in list order: entries read from the file, and the
  // object as added with "&Add".
  std::vector<std::unique_ptr<ObjectRecord>> items_;
};

ReferChoice RunEncy(DialogContext ui, std::string_view key, const ObjectRecord* object) {
  EncyProc proc(ui.res, key, object);
  ui.dialogs.Run(proc, EncyTemplate());
  proc.TakeList();
  proc.choice.shown = true;
  // The choice is a member of a local object, so without the explicit move its whole list would be
  // copied on return.
  return std::move(proc.choice);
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

ReferChoice AskReferEntry(DialogContext ui, std::string_view key, const ObjectRecord& object) {
  return RunEncy(ui, key, &object);
}

ReferChoice AskReferGroup(DialogContext ui) { return RunEncy(ui, {}, nullptr); }

// A list that was read is written back even when nothing changed. If reading failed, the file's
// existence decides: an existing file is left alone, while a missing one is created from the list,
// even an empty one.
void KeepReferList(Resources& res, const ReferChoice& choice) {
  if (!choice.shown) return;
  if (!choice.listRead) {
    std::error_code ec;
    std::optional<std::string> path = ProgramFilePath(res, "ency.dat");
    if (path && std::filesystem::exists(*path, ec)) {
      // Not "not found": the file is there; its entries are kept.
      if (choice.listChanged) ShowText(res, 5000, "Unable to load ENCY.DAT: the changes to the list were not written");
      return;
    }
  }
  WriteReferList(res, choice.list);
}

}  // namespace orv
