// Helpers shared by the tests.
#pragma once

#include <memory>
#include <string>

#include "platform/msgbox.h"
#include "shell/editor.h"

namespace orv::test {

// An editor with the font table built, start values applied and a scripted
// message box presenter installed.
struct TestEditor {
  TestEditor();
  Editor ed;
  std::shared_ptr<ScriptedBoxPresenter> boxes;
};

// A fresh empty temporary directory, removed at exit of the test program.
std::string TempDir();

}  // namespace orv::test
