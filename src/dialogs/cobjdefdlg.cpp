#include "dialogs/cobjdefdlg.h"

#include <string>

#include "editor/editor.h"
#include "editor/messages.h"

namespace orv {

namespace {

enum : int {
  kIdName = 1400,
  kIdWidth = 1410,
  kIdHeight = 1420,
  kIdBitmap = 1430,
  kIdCategory = 1990,
};

class ObjectDefinitionProc : public DialogProc {
 public:
  ObjectDefinitionProc(Editor& ed, LibraryEntry& entry) : ed_(ed), entry_(entry) {}

  void Init() override {
    SetItemText(kIdName, FieldText(entry_.entryName));
    SetItemText(kIdBitmap, FieldText(entry_.entryBitmap));
    SetItemText(kIdCategory, FieldText(entry_.entryCategory));
    SetItemText(kIdWidth, std::to_string(entry_.entryWidth));
    SetItemText(kIdHeight, std::to_string(entry_.entryHeight));
    LimitText(kIdName, 12);
    LimitText(kIdCategory, 20);
    LimitText(kIdWidth, 3);
    LimitText(kIdHeight, 3);
    Focus(kIdName);
  }

  void Command(int id, int code) override {
    if (code != BN_CLICKED) return;
    if (id == kIdOk) Ok();
    else if (id == kIdCancel) End(kIdCancel);
  }

 private:
  // A size field: numeric and within 5 to 196, else its message and the
  // focus on it.
  bool ReadSize(int id, i16* value) {
    const std::string text = ItemText(id, 3);
    if (!CheckFormat(ed_, text, 1)) {
      Focus(id);
      return false;
    }
    const i16 v = ToNumber(text);
    if (!CheckRange(ed_, v, 5, 196)) {
      Focus(id);
      return false;
    }
    *value = v;
    return true;
  }

  void Ok() {
    SetFieldText(entry_.entryName, ItemText(kIdName, 12));
    SetFieldText(entry_.entryCategory, ItemText(kIdCategory, 19));
    i16 width = 0, height = 0;
    if (!ReadSize(kIdWidth, &width) || !ReadSize(kIdHeight, &height)) return;
    entry_.entryWidth = width;
    entry_.entryHeight = height;
    End(kIdOk);
  }

  Editor& ed_;
  LibraryEntry& entry_;
};

}  // namespace

const DialogTemplate& ObjectDefinitionTemplate() {
  static const DialogTemplate tpl{
      "COBJDEF",
      "Configure Object Definition",
      360,
      220,
      {
          {-1, ControlKind::Static, "Object Name", 12, 12, 130, 22},
          {kIdName, ControlKind::Edit, "", 150, 10, 198, 24},
          {-1, ControlKind::Static, "Bitmap File Name", 12, 44, 130, 22},
          {kIdBitmap, ControlKind::Static, "", 150, 44, 198, 22, kPathText},
          {-1, ControlKind::Static, "Category", 12, 76, 130, 22},
          {kIdCategory, ControlKind::Edit, "", 150, 74, 198, 24},
          {-1, ControlKind::Static, "Horizontal Size", 12, 108, 130, 22},
          {kIdWidth, ControlKind::Edit, "", 150, 106, 60, 24},
          {-1, ControlKind::Static, "Pixels", 218, 108, 60, 22},
          {-1, ControlKind::Static, "Vertical Size", 12, 140, 130, 22},
          {kIdHeight, ControlKind::Edit, "", 150, 138, 60, 24},
          {-1, ControlKind::Static, "Pixels", 218, 140, 60, 22},
          {kIdOk, ControlKind::DefButton, "&OK", 176, 180, 80, 28},
          {kIdCancel, ControlKind::Button, "&Cancel", 268, 180, 80, 28},
      }};
  return tpl;
}

int EditLibraryEntry(Editor& ed, LibraryEntry& entry) {
  if (!ed.dialogs) return 0;
  ObjectDefinitionProc proc(ed, entry);
  return ed.dialogs->Run(proc, ObjectDefinitionTemplate()) == kIdOk ? 1 : 0;
}

}  // namespace orv
