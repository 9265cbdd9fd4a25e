// The recovery keeper at start: a restored copy is the new editor's own at
// once, not only after the next interval.
#include <gtest/gtest.h>

#include <filesystem>

#include "editor/diagramio.h"
#include "editor/recovery.h"
#include "shell/recoverykeeper.h"
#include "support/files.h"
#include "support/testing.h"

namespace orv {
namespace {

namespace fs = std::filesystem;

TEST(RecoveryKeeper, ARestoredCopyIsKeptAgainAtOnce) {
  const std::string dir = test::TempDir() + "/recovery";
  fs::create_directories(dir);
  test::TestEditor killed;
  killed.ed.store.AppendNew(killed.ed.DefaultDef.object);
  const std::string bytes = DiagramFileBytes(killed.ed);
  test::WriteBytes(dir + "/4242-1.ov1", bytes);
  test::WriteBytes(dir + "/4242-1.name", "1\n" + test::TempDir() + "/Plan.ov1\n");

  test::TestEditor t;
  t.boxes->Answer(IDYES);
  RecoveryKeeper keeper(t.ed, dir, 60000, nullptr);
  ASSERT_TRUE(keeper.OfferOrphans());
  EXPECT_EQ(t.ed.doc.bSaved, 0);
  // The old editor's copy is gone; the restored work has a copy of this
  // editor's, though the interval has not passed.
  EXPECT_FALSE(fs::exists(dir + "/4242-1.ov1"));
  ASSERT_TRUE(fs::exists(keeper.Session().DiagramPath()));
  EXPECT_EQ(test::ReadBytes(keeper.Session().DiagramPath()), bytes);
}

}  // namespace
}  // namespace orv
