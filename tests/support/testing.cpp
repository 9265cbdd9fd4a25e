/*
 * Sets up editors whose message boxes and dialogs are scripted, hands out temporary directories,
 * and answers questions about menus and the toolbar. Those answers are computed afresh from the
 * editor's state at each call.
 */
#include "support/testing.h"

#include <filesystem>
#include <system_error>

#include <QDir>
#include <QTemporaryDir>
#include <list>

#include "objects/fonttable.h"
#include "platform/dialog.h"

namespace orv::test {

TestEditor::TestEditor() : boxes(std::make_shared<ScriptedBoxPresenter>()) {
  ed.res.SetBoxes(boxes);
  ed.dialogs->scriptedOnly = true;
  BuildFontTable(ed.res.fonts);
  ed.ApplyStartValues();
  ed.res.szProgramDir = ORVAN_PROGRAM_DIR "/";
}

namespace {

// A temporary directory removed by its bytes (Qt's own removal reads names
// as text and misses those that are not UTF-8).
struct ByteRemovedDir {
  QTemporaryDir dir;
  // This body runs before the member's own destructor, so the bytewise removal comes first. The
  // error code overload keeps a failed removal from throwing here.
  ~ByteRemovedDir() {
    std::error_code ec;
    std::filesystem::remove_all(dir.path().toStdString(), ec);
  }
};

}  // namespace

std::string TempDir() {
  // The static list keeps each directory alive until exit; a list builds its elements in place and
  // never moves them.
  static std::list<ByteRemovedDir> dirs;
  dirs.emplace_back();
  return dirs.back().dir.path().toStdString();
}

int HostSpy::Count(const std::string& call) const {
  int n = 0;
  for (const std::string& c : calls) n += c == call;
  return n;
}

}  // namespace orv::test

namespace orv {

ChromeState ChromeOf(const Editor& ed) { return ComputeChrome(ed, ed.sel, ed.view, ed.library.bToolboxShown); }
bool IsMenuItemGrayed(const Editor& ed, int id) { return ChromeOf(ed).Grayed(id); }
bool IsMenuItemChecked(const Editor& ed, int id) { return ChromeOf(ed).Checked(id); }
bool IsToolbarButtonEnabled(const Editor& ed, int id) { return ChromeOf(ed).ButtonEnabled(id); }

}  // namespace orv
