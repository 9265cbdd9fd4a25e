/*
 * Runs the library list dialog on object.dat. LibraryListProc drives the list and calls the
 * overrides here to read, create, edit and write entries. Reset is the one command handled in this
 * class; it swaps the list's contents and writes no file itself.
 */
#include "dialogs/cobjlistdlg.h"

#include <string_view>
#include <vector>

#include "dialogs/cobjdefdlg.h"
#include "dialogs/librarydlg.h"
#include "editor/resources.h"
#include "editor/programfiles.h"
#include "objects/library.h"

namespace orv {

using namespace library_list;

namespace {

using namespace object_library;

// The library list over object.dat, with Reset: the list becomes objdef.dat's
// entries.
class ConfigureObjectProc : public LibraryListProc<LibraryEntry> {
 public:
  using LibraryListProc::LibraryListProc;

  void Command(int id, int code) override {
    if (id == kIdReset) {
      if (code == BN_CLICKED) Reset();
      return;
    }
    LibraryListProc::Command(id, code);
  }

 protected:
  bool ReadEntries(std::vector<LibraryEntry>* entries) override {
    // A failed read still counts as success when ProgramFilePath yields nothing for the name; when
    // it yields a path, the failure is passed on.
    return ReadLibraryFile(ui_.res, FileName(), entries) || !ProgramFilePath(ui_.res, FileName());
  }
  const char* FileName() const override { return "object.dat"; }
  bool WriteEntries(const std::vector<LibraryEntry>& entries) override {
    return WriteLibraryFile(ui_.res, "object.dat", entries);
  }
  LibraryEntry NewEntry(std::string_view bitmap, int width, int height) override {
    return NewLibraryEntry(bitmap, width, height);
  }
  void EditEntry(LibraryEntry& entry) override { EditLibraryEntry(ui_, entry); }

 private:
  void Reset() {
    std::vector<LibraryEntry> entries;
    // Read into a local vector first, so a failure with objdef.dat leaves the list as it was.
    if (!ReadLibraryFile(ui_.res, "objdef.dat", &entries)) return;
    FillEntries(entries);
    ListReplaced();
    // Any choice made before belonged to the replaced list, so both buttons go off after the
    // refill.
    Enable(kIdDelete, false);
    Enable(kIdEdit, false);
  }
};

}  // namespace

const DialogTemplate& ConfigureObjectTemplate() {
  static const DialogTemplate tpl =
      LibraryListTemplate("COBJLST", "Configure Object", "Object List",
                          {{kIdReset, ControlKind::Button, "&Reset", 450, 196, kPreviewSize, 28}});
  return tpl;
}

int ConfigureObjects(DialogContext ui) {
  ConfigureObjectProc proc(ui);
  return ui.dialogs.Run(proc, ConfigureObjectTemplate()) == kIdOk ? 1 : 0;
}

}  // namespace orv
