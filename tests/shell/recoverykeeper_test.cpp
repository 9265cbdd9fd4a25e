// The recovery keeper: a change is in the copy soon after it was made (never
// in the middle of a drag), a copy that cannot be written is told once, and
// at start a restored copy is the new editor's own at once while one that
// was not restored stays.
#include <gtest/gtest.h>

#include <filesystem>

#include "diagram/definitions.h"
#include "editor/diagramio.h"
#include "editor/history.h"
#include "editor/recovery.h"
#include "platform/dialog.h"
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
  EXPECT_TRUE(t.ed.Unsaved());
  // The old editor's copy is gone; the restored work has a copy of this
  // editor's, though the interval has not passed.
  EXPECT_FALSE(fs::exists(dir + "/4242-1.ov1"));
  ASSERT_TRUE(fs::exists(keeper.Session().DiagramPath()));
  EXPECT_EQ(test::ReadBytes(keeper.Session().DiagramPath()), bytes);
}

// One change of the diagram, as a user action makes it.
void Change(Editor& ed, int x) {
  ed.history.Begin(ed);
  ObjectRecord o = ed.DefaultDef.object;
  o.pictureRect = o.extentRect = Rect16{static_cast<i16>(x), -100, static_cast<i16>(x + 300), -400};
  ed.store.AppendNew(o);
  ed.history.End(ed);
  ed.history.ForgetSaved();
}

struct KeeperFixture {
  explicit KeeperFixture(std::string folder = test::TempDir() + "/recovery")
      : dir(std::move(folder)), keeper(t.ed, dir, RecoveryKeeper::kDefaultDelayMs, nullptr) {
    keeper.SetClock([this] { return now; });
  }
  // Looks at `ms` and waits for a copy it started.
  void TickAt(qint64 ms) {
    now = ms;
    keeper.Tick();
    keeper.WaitForWrite();
  }
  std::string Copy() {
    const std::string& path = keeper.Session().DiagramPath();
    return fs::exists(path) ? test::ReadBytes(path) : std::string();
  }
  test::TestEditor t;
  std::string dir;
  qint64 now = 1000000;
  RecoveryKeeper keeper;
};

// With the default delay: a copy once the diagram has been left alone for
// a second, or at the latest 2.5 s after the first change it lacks; none
// while a drag goes on (its change counts from the release); none kept
// once the diagram is saved.
TEST(RecoveryKeeper, ACopyFollowsAChangeWithinSeconds) {
  KeeperFixture f;
  const qint64 t0 = f.now;
  f.TickAt(t0);
  Change(f.t.ed, 0);
  f.TickAt(t0 + 100);
  f.TickAt(t0 + 900);
  EXPECT_EQ(f.Copy(), "");
  f.TickAt(t0 + 1100);
  EXPECT_EQ(f.Copy(), DiagramFileBytes(f.t.ed));

  // Changes every half second: never a quiet second, still a copy within
  // 2.5 s of the first.
  const qint64 t1 = t0 + 10000;
  for (int i = 0; i <= 4; ++i) {
    Change(f.t.ed, 400 * (i + 1));
    f.TickAt(t1 + 500 * i);
  }
  EXPECT_NE(f.Copy(), DiagramFileBytes(f.t.ed));
  Change(f.t.ed, 4000);
  f.TickAt(t1 + 2500);
  EXPECT_EQ(f.Copy(), DiagramFileBytes(f.t.ed));

  // A drag: from press to release one action.
  const qint64 t2 = t1 + 10000;
  const std::string before = f.Copy();
  f.t.ed.history.Begin(f.t.ed);
  ObjectRecord* o = f.t.ed.store.Object(f.t.ed.store.Handles(ChainKind::Objects).front());
  o->pictureRect.left += 150;
  for (int ms = 0; ms <= 10000; ms += 250) f.TickAt(t2 + ms);
  EXPECT_EQ(f.Copy(), before);
  f.t.ed.history.End(f.t.ed);
  f.TickAt(t2 + 10250);
  EXPECT_EQ(f.Copy(), before);
  f.TickAt(t2 + 11250);
  EXPECT_EQ(f.Copy(), DiagramFileBytes(f.t.ed));

  f.t.ed.history.MarkSaved();
  f.TickAt(t2 + 11500);
  EXPECT_FALSE(fs::exists(f.keeper.Session().DiagramPath()));
  EXPECT_TRUE(f.t.boxes->shown.empty());
}

// A full disk (or a folder that cannot be written): one message, and the
// editor goes on; a copy written again ends the failure.
TEST(RecoveryKeeper, CopiesThatCannotBeWrittenAreToldOnce) {
  KeeperFixture f;
  qint64 at = f.now;
  {
    test::FileSizeLimit full(64);
    for (int i = 0; i < 4; ++i) {
      Change(f.t.ed, 300 * i);
      f.TickAt(at += 3000);
      f.TickAt(at += 3000);
    }
  }
  ASSERT_EQ(f.t.boxes->shown.size(), 1u);
  EXPECT_EQ(f.t.boxes->shown[0].caption, "Error");
  EXPECT_NE(f.t.boxes->shown[0].text.find("recovery copy"), std::string::npos) << f.t.boxes->shown[0].text;
  EXPECT_EQ(f.t.ed.store.Count(ChainKind::Objects), 4);
  EXPECT_EQ(f.Copy(), "");

  Change(f.t.ed, 2000);
  f.TickAt(at += 3000);
  f.TickAt(at += 3000);
  EXPECT_EQ(f.Copy(), DiagramFileBytes(f.t.ed));
  EXPECT_EQ(f.t.boxes->shown.size(), 1u);
}

// Cancel on the PASSWORD dialog of a protected copy: nothing is restored
// and the copy stays for the next start.
TEST(RecoveryKeeper, ACopyNotRestoredStays) {
  const std::string dir = test::TempDir() + "/recovery";
  fs::create_directories(dir);
  test::TestEditor killed;
  killed.ed.store.AppendNew(killed.ed.DefaultDef.object);
  EncodePassword(killed.ed.PageDef, "SECRET");
  const std::string bytes = DiagramFileBytes(killed.ed);
  test::WriteBytes(dir + "/4242-1.ov1", bytes);
  test::WriteBytes(dir + "/4242-1.name", "1\n" + test::TempDir() + "/Plan.ov1\n");
  {
    test::TestEditor t;
    t.boxes->Answer(IDYES);
    t.ed.dialogs->Script("PASSWORD", [](DialogSession& s) { s.Click(kIdCancel); });
    RecoveryKeeper keeper(t.ed, dir, RecoveryKeeper::kDefaultDelayMs, nullptr);
    EXPECT_FALSE(keeper.OfferOrphans());
    EXPECT_EQ(t.ed.dialogs->ran.back(), "PASSWORD");
    EXPECT_EQ(t.ed.store.Count(ChainKind::Objects), 0);
    EXPECT_FALSE(t.ed.Unsaved());
  }
  EXPECT_EQ(test::ReadBytes(dir + "/4242-1.ov1"), bytes);
  std::vector<RecoverySession::Orphan> left = RecoverySession::FindOrphans(dir);
  ASSERT_EQ(left.size(), 1u);
  RecoverySession::Release(left[0]);
}

}  // namespace
}  // namespace orv
