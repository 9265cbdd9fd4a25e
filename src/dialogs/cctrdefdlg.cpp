#include "dialogs/cctrdefdlg.h"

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

class ConnectorDefinitionProc : public DialogProc {
 public:
  ConnectorDefinitionProc(Editor& ed, ConnectorEntry& entry) : ed_(ed), entry_(entry) {}

  void Init() override {
    SetItemText(kIdName, FieldText(entry_.name));
    SetItemText(kIdBitmap, FieldText(entry_.bitmapFile));
    SetItemText(kIdCategory, FieldText(entry_.category));
    SetItemText(kIdWidth, std::to_string(entry_.width));
    SetItemText(kIdHeight, std::to_string(entry_.height));
    LimitText(kIdName, 20);
    LimitText(kIdCategory, 20);
    LimitText(kIdWidth, 2);
    LimitText(kIdHeight, 2);
    Focus(kIdName);
  }

  void Command(int id, int code) override {
    if (code != BN_CLICKED) return;
    if (id == kIdOk) Ok();
    else if (id == kIdCancel) End(kIdCancel);
  }

 private:
  void Ok() {
    SetFieldText(entry_.name, ItemText(kIdName, 20));
    SetFieldText(entry_.category, ItemText(kIdCategory, 19));
    const std::string width = ItemText(kIdWidth, 2), height = ItemText(kIdHeight, 2);
    if (!CheckFormat(ed_, width, 1)) return Focus(kIdWidth);
    if (!CheckFormat(ed_, height, 1)) return Focus(kIdHeight);
    const i16 w = ToNumber(width), h = ToNumber(height);
    if (!CheckRange(ed_, w, 5, 30)) return Focus(kIdWidth);
    if (!CheckRange(ed_, h, 5, 30)) return Focus(kIdHeight);
    if (w != h) {
      ShowMessage(ed_, 5291);
      return;
    }
    entry_.width = w;
    entry_.height = h;
    End(kIdOk);
  }

  Editor& ed_;
  ConnectorEntry& entry_;
};

}  // namespace

const DialogTemplate& ConnectorDefinitionTemplate() {
  static const DialogTemplate tpl{
      "CCTRDEF",
      "Configure Connector Definition",
      380,
      220,
      {
          {-1, ControlKind::Static, "Connector Name", 12, 12, 140, 22},
          {kIdName, ControlKind::Edit, "", 160, 10, 208, 24},
          {-1, ControlKind::Static, "Bitmap File Name", 12, 44, 140, 22},
          {kIdBitmap, ControlKind::Static, "", 160, 44, 208, 22, kPathText},
          {-1, ControlKind::Static, "Category", 12, 76, 140, 22},
          {kIdCategory, ControlKind::Edit, "", 160, 74, 208, 24},
          {-1, ControlKind::Static, "Horizontal Size", 12, 108, 140, 22},
          {kIdWidth, ControlKind::Edit, "", 160, 106, 50, 24},
          {-1, ControlKind::Static, "Pixels", 218, 108, 60, 22},
          {-1, ControlKind::Static, "Vertical Size", 12, 140, 140, 22},
          {kIdHeight, ControlKind::Edit, "", 160, 138, 50, 24},
          {-1, ControlKind::Static, "Pixels", 218, 140, 60, 22},
          {kIdOk, ControlKind::DefButton, "&OK", 196, 180, 80, 28},
          {kIdCancel, ControlKind::Button, "&Cancel", 288, 180, 80, 28},
      }};
  return tpl;
}

int EditConnectorEntry(Editor& ed, ConnectorEntry& entry) {
  if (!ed.dialogs) return 0;
  ConnectorDefinitionProc proc(ed, entry);
  return ed.dialogs->Run(proc, ConnectorDefinitionTemplate()) == kIdOk ? 1 : 0;
}

}  // namespace orv
