#include "support/testing.h"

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

std::string TempDir() {
  static std::list<QTemporaryDir> dirs;
  dirs.emplace_back();
  return dirs.back().path().toStdString();
}

int HostSpy::Count(const std::string& call) const {
  int n = 0;
  for (const std::string& c : calls) n += c == call;
  return n;
}

}  // namespace orv::test
