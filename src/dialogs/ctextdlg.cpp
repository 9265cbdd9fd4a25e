#include "dialogs/ctextdlg.h"

#include <utility>

#include "diagram/definitions.h"
#include "diagram/rects.h"
#include "dialogs/fontdlg.h"
#include "editor/editor.h"

namespace orv {

namespace {

using namespace caption_dialog;

class ConnectionTextProc : public DialogProc {
 public:
  ConnectionTextProc(Editor& ed, Handle connection) : ed_(ed), connection_(connection) {}

  void Init() override {
    const ConnectionRecord* c = std::as_const(ed_.store).Connection(connection_);
    if (!c) return;
    LimitText(kIdCaption, 149);
    SetItemText(kIdCaption, FieldText(c->caption));
    SetItemText(kIdStyle, DescribeTextStyle(c->style));
  }

  void Command(int id, int code) override {
    if (code != BN_CLICKED) return;
    ConnectionRecord* c = ed_.store.Connection(connection_);
    if (id == kIdFont && c) {
      EditTextStyle(ed_, c->style, kFontConnection);
      SetItemText(kIdStyle, DescribeTextStyle(ed_.store.Connection(connection_)->style));
    } else if (id == kIdOk && c) {
      ed_.sel.rcUpdate = UnionRect(ed_.sel.rcUpdate, c->drawnBox);
      SetFieldText(c->caption, ItemText(kIdCaption, 149));
      End(kIdOk);
    } else if (id == kIdCancel) {
      End(kIdCancel);
    }
  }

 private:
  Editor& ed_;
  Handle connection_;
};

}  // namespace

const DialogTemplate& ConnectionTextTemplate() {
  static const DialogTemplate tpl{
      "CTEXT",
      "Connection Text",
      380,
      220,
      {
          {-1, ControlKind::Static, "Text", 12, 8, 100, 20},
          {kIdCaption, ControlKind::Edit, "", 12, 30, 356, 80, kMultiLine},
          {kIdStyle, ControlKind::Static, "", 12, 118, 268, 44},
          {kIdFont, ControlKind::Button, "&Font", 292, 124, 76, 28},
          {kIdOk, ControlKind::DefButton, "&OK", 192, 180, 84, 28},
          {kIdCancel, ControlKind::Button, "&Cancel", 284, 180, 84, 28},
      }};
  return tpl;
}

int EditConnectionText(Editor& ed) {
  const Handle h = ed.sel.hSelConnection;
  if (!ed.store.Connection(h) || !ed.dialogs) return 0;
  ConnectionTextProc proc(ed, h);
  return ed.dialogs->Run(proc, ConnectionTextTemplate()) == kIdOk ? 1 : 0;
}

}  // namespace orv
