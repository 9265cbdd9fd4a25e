/*
 * Edits one connector library entry in place through a modal dialog. The shared
 * EntryDefinitionProc supplies the general behaviour, and the class here adds the size rules
 * through StoreSizes. EditConnectorEntry ties the procedure to the caller's entry by reference, so
 * the entry has to stay alive and in place for the whole run.
 */
#include "dialogs/cctrdefdlg.h"

#include <string>

#include "dialogs/librarydlg.h"
#include "editor/resources.h"
#include "editor/messages.h"

namespace orv {

using namespace entry_definition;

namespace {

// The definition dialog on a connector library entry: a name of 20
// characters, sizes of 2 digits from 5 to 30 and equal.
class ConnectorDefinitionProc : public EntryDefinitionProc<ConnectorEntry> {
 public:
  ConnectorDefinitionProc(Resources& res, ConnectorEntry& entry) : EntryDefinitionProc(res, entry, 20, 2) {}

 protected:
  // Both fields numeric, then both within range, then equal (5291).
  bool StoreSizes() override {
    const std::string width = SizeText(kIdWidth), height = SizeText(kIdHeight);
    // Both texts pass the format check before either is converted, so a width of 99 beside a
    // height of "ab" is refused for the height's format, and the width's range comes up at the
    // next OK.
    if (!CheckFormat(res_, width, 1)) return Refuse(kIdWidth);
    if (!CheckFormat(res_, height, 1)) return Refuse(kIdHeight);
    const i16 w = ToNumber(width), h = ToNumber(height);
    if (!CheckRange(res_, w, 5, 30)) return Refuse(kIdWidth);
    if (!CheckRange(res_, h, 5, 30)) return Refuse(kIdHeight);
    // 12 by 14 passes both range checks and is refused here, with no single field named as the
    // wrong one.
    if (w != h) {
      ShowMessage(res_, 5291);
      return false;
    }
    // Assigned after the last check, so a refused OK leaves both old sizes in the entry.
    entry_.width = w;
    entry_.height = h;
    return true;
  }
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

int EditConnectorEntry(DialogContext ui, ConnectorEntry& entry) {
  ConnectorDefinitionProc proc(ui.res, entry);
  return ui.dialogs.Run(proc, ConnectorDefinitionTemplate()) == kIdOk ? 1 : 0;
}

}  // namespace orv
