/*
 * Edits one object library entry in place through a modal dialog. EntryDefinitionProc carries the
 * common part, and StoreSizes adds the size rules for objects, which need not be square.
 * EditLibraryEntry hands the caller's entry over by reference, so it must outlive the run, and
 * reduces the closing button to 1 or 0.
 */
#include "dialogs/cobjdefdlg.h"

#include <string>

#include "dialogs/librarydlg.h"
#include "editor/resources.h"
#include "editor/messages.h"

namespace orv {

using namespace entry_definition;

namespace {

// The definition dialog on an object library entry: a name of 12
// characters, sizes of 3 digits from 5 to 196.
class ObjectDefinitionProc : public EntryDefinitionProc<LibraryEntry> {
 public:
  ObjectDefinitionProc(Resources& res, LibraryEntry& entry) : EntryDefinitionProc(res, entry, 12, 3) {}

 protected:
  // Each field in turn: numeric, then within range.
  bool StoreSizes() override {
    // Both sizes wait in locals until both are accepted: 40 by 300 is refused for the height, and
    // the entry keeps its old width too.
    i16 width = 0, height = 0;
    // The height is not looked at until the width has passed, so one OK brings up one refusal at
    // most.
    if (!ReadSize(kIdWidth, &width) || !ReadSize(kIdHeight, &height)) return false;
    entry_.entryWidth = width;
    entry_.entryHeight = height;
    return true;
  }

 private:
  // Writes `*value` on success alone. The format check comes before ToNumber, so the range check
  // works on text already accepted as a number.
  bool ReadSize(int id, i16* value) {
    const std::string text = SizeText(id);
    if (!CheckFormat(res_, text, 1)) return Refuse(id);
    const i16 v = ToNumber(text);
    if (!CheckRange(res_, v, 5, 196)) return Refuse(id);
    *value = v;
    return true;
  }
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

int EditLibraryEntry(DialogContext ui, LibraryEntry& entry) {
  ObjectDefinitionProc proc(ui.res, entry);
  return ui.dialogs.Run(proc, ObjectDefinitionTemplate()) == kIdOk ? 1 : 0;
}

}  // namespace orv
