// Recovery copies: a running editor's copy is its own; a copy whose editor
// is gone is found once, with the name the diagram had.
#include <gtest/gtest.h>

#include <filesystem>

#include "editor/diagramio.h"
#include "editor/recovery.h"
#include "support/files.h"
#include "support/testing.h"

namespace orv {
namespace {

namespace fs = std::filesystem;

int Files(const std::string& dir, const char* ext) {
  int n = 0;
  for (const auto& e : fs::directory_iterator(dir)) n += e.path().extension() == ext;
  return n;
}

TEST(Recovery, ACopyIsItsEditorsUntilTheEditorIsGone) {
  const std::string dir = test::TempDir() + "/recovery";
  test::TestEditor t;
  t.ed.store.AppendNew(t.ed.DefaultDef.object);
  t.ed.doc.szFileName = "/home/user/Plan.ov1";
  t.ed.doc.bNamed = 1;
  {
    RecoverySession running(dir);
    ASSERT_TRUE(running.Write(t.ed));
    EXPECT_EQ(test::ReadBytes(running.DiagramPath()), DiagramFileBytes(t.ed));
    // Another editor starting now leaves it alone.
    EXPECT_TRUE(RecoverySession::FindOrphans(dir).empty());
    running.Remove();
    EXPECT_EQ(Files(dir, ".ov1"), 0);
    ASSERT_TRUE(running.Write(t.ed));
  }
  // Ended normally: nothing is left to offer.
  EXPECT_EQ(Files(dir, ".ov1"), 0);
  EXPECT_EQ(Files(dir, ".lock"), 0);

  // A copy with no editor holding it (the editor was killed).
  test::WriteBytes(dir + "/4242-1.ov1", DiagramFileBytes(t.ed));
  test::WriteBytes(dir + "/4242-1.name", "1\n/home/user/Plan.ov1\n");
  test::WriteBytes(dir + "/4343-1.ov1", DiagramFileBytes(t.ed));
  test::WriteBytes(dir + "/4343-1.name", "0\nUntitled\n");
  std::vector<RecoverySession::Orphan> found = RecoverySession::FindOrphans(dir);
  ASSERT_EQ(found.size(), 2u);
  std::sort(found.begin(), found.end(), [](auto& a, auto& b) { return a.diagram < b.diagram; });
  EXPECT_TRUE(found[0].named);
  EXPECT_EQ(found[0].fileName, "/home/user/Plan.ov1");
  EXPECT_FALSE(found[1].named);
  EXPECT_EQ(found[1].fileName, "Untitled");
  // While one editor holds them, a second does not take them too.
  EXPECT_TRUE(RecoverySession::FindOrphans(dir).empty());
  RecoverySession::Discard(found[0]);
  RecoverySession::Release(found[1]);
  EXPECT_EQ(Files(dir, ".ov1"), 1);
  std::vector<RecoverySession::Orphan> left = RecoverySession::FindOrphans(dir);
  ASSERT_EQ(left.size(), 1u);
  RecoverySession::Release(left[0]);
}

}  // namespace
}  // namespace orv
