// Helpers that a test runs in a second run of its own test program (for a
// window on a display of the test's own, say). They are no tests: the
// test list never shows them. A helper is registered by name; the program
// runs it instead of the tests when ORVAN_TEST_CHILD names it.
#pragma once

#include <QString>

namespace orv::test {

inline constexpr const char* kChildVariable = "ORVAN_TEST_CHILD";

using ChildMain = int (*)();

struct RegisterChild {
  RegisterChild(const char* name, ChildMain run);
};

// Runs the helper ORVAN_TEST_CHILD names, if any: true with its exit status
// (2 for a name no helper has).
bool RunChildIfAsked(int* status);

}  // namespace orv::test
