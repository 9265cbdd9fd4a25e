// The fixture of the library dialog tests: an editor on a copy of the
// default program directory, with what its message boxes said.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "dialogs/librarydlg.h"
#include "platform/dialog.h"
#include "support/files.h"
#include "support/testing.h"

namespace orv::test {

class LibraryFixture : public ::testing::Test {
 protected:
  LibraryFixture() {
    dir = ProgramDirCopy();
    t.ed.res.szProgramDir = dir;
  }
  // The texts of the message boxes shown, in order.
  std::vector<std::string> Texts() const { return t.boxes->Texts(); }
  // The index of the picture file `name` in a list dialog's list of the
  // program directory's pictures (1300); fails the test when it is missing.
  int FileIndex(DialogSession& s, const std::string& name) {
    auto files = s.Items(library_list::kIdFiles);
    auto it = std::find(files.begin(), files.end(), name);
    EXPECT_NE(it, files.end()) << name;
    return static_cast<int>(it - files.begin());
  }
  TestEditor t;
  std::string dir;
};

}  // namespace orv::test
