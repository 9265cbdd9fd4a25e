// The recovery keeper: a change is in the copy soon after it was made (never
// in the middle of a drag), a copy that cannot be written is told once, and
// at start a restored copy is the new editor's own at once while one that
// was not restored stays.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>

#include "diagram/definitions.h"
#include "dialogs/recoverdlg.h"
#include "editor/diagramio.h"
#include "editor/history.h"
#include "editor/recovery.h"
#include "platform/dialog.h"
#include "shell/recoverykeeper.h"
#include "shell/shellstate.h"
#include "support/files.h"
#include "support/testing.h"

namespace orv {
namespace {

namespace fs = std::filesystem;

TEST(RecoveryKeeper, ARestoredCopyIsKeptAgainAtOnce) {
  const std::string dir = test::TempDir() + "/recovery";
  fs::create_directories(dir);
  test::TestEditor killed;
  killed.ed.doc.store.AppendNew(killed.ed.doc.DefaultDef.object);
  const std::string bytes = DiagramFileBytes(killed.ed);
  test::WriteBytes(dir + "/4242-1.ov1", bytes);
  test::WriteBytes(dir + "/4242-1.name", "1\n" + test::TempDir() + "/Plan.ov1\n");

  test::TestEditor t;
  t.ed.dialogs->Script("RECOVER", [](DialogSession& s) { s.Click(recover_dialog::kIdRestore); });
  RecoveryKeeper keeper(t.ed, dir, 60000, nullptr);
  ASSERT_TRUE(keeper.OfferOrphans());
  EXPECT_TRUE(t.ed.doc.Unsaved());
  // The old editor's copy is gone; the restored work has a copy of this
  // editor's, though the interval has not passed.
  EXPECT_FALSE(fs::exists(dir + "/4242-1.ov1"));
  ASSERT_TRUE(fs::exists(keeper.Session().DiagramPath()));
  EXPECT_EQ(test::ReadBytes(keeper.Session().DiagramPath()), bytes);
}

// One change of the diagram, as a user action makes it.
void Change(Editor& ed, int x) {
  ed.doc.history.Begin(ed);
  ObjectRecord o = ed.doc.DefaultDef.object;
  o.pictureRect = o.extentRect = Rect16{static_cast<i16>(x), -100, static_cast<i16>(x + 300), -400};
  ed.doc.store.AppendNew(o);
  ed.doc.history.End(ed);
  ed.doc.history.ForgetSaved();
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
  f.t.ed.doc.history.Begin(f.t.ed);
  ObjectRecord* o = f.t.ed.doc.store.Object(f.t.ed.doc.store.Handles(ChainKind::Objects).front());
  o->pictureRect.left += 150;
  for (int ms = 0; ms <= 10000; ms += 250) f.TickAt(t2 + ms);
  EXPECT_EQ(f.Copy(), before);
  f.t.ed.doc.history.End(f.t.ed);
  f.TickAt(t2 + 10250);
  EXPECT_EQ(f.Copy(), before);
  f.TickAt(t2 + 11250);
  EXPECT_EQ(f.Copy(), DiagramFileBytes(f.t.ed));

  f.t.ed.doc.history.MarkSaved();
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
  EXPECT_EQ(f.t.ed.doc.store.Count(ChainKind::Objects), 4);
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
  killed.ed.doc.store.AppendNew(killed.ed.doc.DefaultDef.object);
  EncodePassword(killed.ed.doc.PageDef, "SECRET");
  const std::string bytes = DiagramFileBytes(killed.ed);
  test::WriteBytes(dir + "/4242-1.ov1", bytes);
  test::WriteBytes(dir + "/4242-1.name", "1\n" + test::TempDir() + "/Plan.ov1\n");
  {
    test::TestEditor t;
    t.ed.dialogs->Script("RECOVER", [](DialogSession& s) { s.Click(recover_dialog::kIdRestore); });
    t.ed.dialogs->Script("PASSWORD", [](DialogSession& s) { s.Click(kIdCancel); });
    RecoveryKeeper keeper(t.ed, dir, RecoveryKeeper::kDefaultDelayMs, nullptr);
    EXPECT_FALSE(keeper.OfferOrphans());
    EXPECT_EQ(t.ed.dialogs->ran.back(), "PASSWORD");
    EXPECT_EQ(t.ed.doc.store.Count(ChainKind::Objects), 0);
    EXPECT_FALSE(t.ed.doc.Unsaved());
  }
  EXPECT_EQ(test::ReadBytes(dir + "/4242-1.ov1"), bytes);
  std::vector<RecoverySession::Orphan> left = RecoverySession::FindOrphans(dir);
  ASSERT_EQ(left.size(), 1u);
  RecoverySession::Release(left[0]);
}

// Copies left by gone editors, as a killed editor leaves them.
struct LeftCopy {
  std::string stem, name;  // name: the diagram's path, or "" for Untitled
  int objects;
};
void LeaveCopies(const std::string& dir, const std::vector<LeftCopy>& copies) {
  fs::create_directories(dir);
  fs::permissions(dir, fs::perms(0700));
  for (const LeftCopy& c : copies) {
    test::TestEditor killed;
    for (int i = 0; i < c.objects; ++i) killed.ed.doc.store.AppendNew(killed.ed.doc.DefaultDef.object);
    test::WriteBytes(dir + "/" + c.stem + ".ov1", DiagramFileBytes(killed.ed));
    test::WriteBytes(dir + "/" + c.stem + ".name", EncodeRecoveryName(!c.name.empty(), c.name.empty() ? "Untitled" : c.name));
  }
}

// Several copies at start: one list of them all (name, folder, when), from
// the folder of today and the one older editors used. Discard takes a copy
// for good (after asking); Later leaves the rest for the next start.
TEST(RecoveryKeeper, CopiesAreOfferedInOneListAndStayUntilDiscarded) {
  const std::string data = test::TempDir(), dir = data + "/orvanta/recovery", legacy = data + "/orvan/recovery";
  LeaveCopies(dir, {{"10-1", data + "/Plan.ov1", 1}, {"11-1", "", 2}});
  LeaveCopies(legacy, {{"12-1", data + "/docs/Old.ov1", 3}});

  test::TestEditor t;
  std::vector<std::string> listed;
  t.ed.dialogs->Script("RECOVER", [&](DialogSession& s) {
    listed = s.Items(recover_dialog::kIdList);
    // Discard the old editor's copy (Yes to the question), then Later.
    for (int i = 0; i < static_cast<int>(listed.size()); ++i)
      if (listed[static_cast<std::size_t>(i)].starts_with("Old.ov1")) s.Select(recover_dialog::kIdList, i);
    s.Click(recover_dialog::kIdDiscard);
    s.Click(kIdCancel);
  });
  t.boxes->Answer(IDYES);
  {
    RecoveryKeeper keeper(t.ed, dir, 60000, nullptr, legacy);
    EXPECT_FALSE(keeper.OfferOrphans());
  }
  ASSERT_EQ(listed.size(), 3u);
  std::sort(listed.begin(), listed.end());
  EXPECT_TRUE(listed[0].starts_with("Old.ov1 in " + data + "/docs, 20")) << listed[0];
  EXPECT_TRUE(listed[1].starts_with("Plan.ov1 in " + data + ", 20")) << listed[1];
  EXPECT_TRUE(listed[2].starts_with("Untitled, 20")) << listed[2];
  EXPECT_EQ(t.boxes->Captions(), std::vector<std::string>{"Prompt - 1009"});
  EXPECT_EQ(t.boxes->Texts(), std::vector<std::string>{"Discard the unsaved changes of Old.ov1 for good ?"});
  EXPECT_EQ(t.ed.doc.store.Count(ChainKind::Objects), 0);
  EXPECT_FALSE(fs::exists(legacy + "/12-1.ov1"));
  EXPECT_TRUE(fs::exists(dir + "/10-1.ov1"));
  EXPECT_TRUE(fs::exists(dir + "/11-1.ov1"));

  // The next start offers the two left.
  test::TestEditor next;
  next.ed.dialogs->Script("RECOVER", [&](DialogSession& s) { listed = s.Items(recover_dialog::kIdList); });
  RecoveryKeeper keeper(next.ed, dir, 60000, nullptr, legacy);
  EXPECT_FALSE(keeper.OfferOrphans());
  EXPECT_EQ(listed.size(), 2u);
}

// Restore All: the newest copy opens here; each further one in an editor of
// its own, started for it, which takes it from the folder.
TEST(RecoveryKeeper, RestoreAllOpensTheOthersInEditorsOfTheirOwn) {
  const std::string data = test::TempDir(), dir = data + "/orvanta/recovery";
  LeaveCopies(dir, {{"10-1", data + "/A.ov1", 1}, {"11-1", data + "/B.ov1", 2}, {"12-1", data + "/C.ov1", 3}});
  const auto now = fs::file_time_type::clock::now();
  fs::last_write_time(dir + "/10-1.ov1", now - std::chrono::hours(3));
  fs::last_write_time(dir + "/11-1.ov1", now - std::chrono::hours(2));
  fs::last_write_time(dir + "/12-1.ov1", now - std::chrono::hours(1));

  test::TestEditor t;
  std::vector<std::vector<std::string>> started;
  Shell(t.ed).startProgram = [&](const std::string&, const std::vector<std::string>& args) {
    started.push_back(args);
    return true;
  };
  t.ed.dialogs->Script("RECOVER", [](DialogSession& s) { s.Click(recover_dialog::kIdRestoreAll); });
  RecoveryKeeper keeper(t.ed, dir, 60000, nullptr);
  ASSERT_TRUE(keeper.OfferOrphans());
  EXPECT_EQ(t.ed.doc.szFileName, data + "/C.ov1");
  EXPECT_EQ(t.ed.doc.store.Count(ChainKind::Objects), 3);
  EXPECT_EQ(started, (std::vector<std::vector<std::string>>{{"--restore-copy", dir + "/11-1.ov1"},
                                                            {"--restore-copy", dir + "/10-1.ov1"}}));

  // The editor started for B takes its copy (and only a copy of a
  // recovery folder).
  test::TestEditor b;
  RecoveryKeeper forB(b.ed, dir, 60000, nullptr);
  EXPECT_FALSE(forB.RestoreCopy(data + "/B.ov1"));
  ASSERT_TRUE(forB.RestoreCopy(dir + "/11-1.ov1"));
  EXPECT_EQ(b.ed.doc.szFileName, data + "/B.ov1");
  EXPECT_TRUE(b.ed.doc.Unsaved());
  EXPECT_EQ(b.ed.doc.store.Count(ChainKind::Objects), 2);
  EXPECT_FALSE(fs::exists(dir + "/11-1.ov1"));
  EXPECT_TRUE(fs::exists(dir + "/10-1.ov1"));
}

// A name holding a line break comes back whole: the restored diagram saves
// to its own file, never to the one the cut name would have named.
TEST(RecoveryKeeper, ARestoredNameWithALineBreakSavesToItsOwnFile) {
  const std::string data = test::TempDir(), dir = data + "/orvanta/recovery";
  test::TestEditor other;
  const std::string otherBytes = DiagramFileBytes(other.ed);
  test::WriteBytes(data + "/Plan.ov1", otherBytes);
  const std::string name = data + "/Plan.ov1\nCopy.ov1";
  LeaveCopies(dir, {{"10-1", name, 2}});
  test::TestEditor t;
  t.ed.dialogs->Script("RECOVER", [](DialogSession& s) { s.Click(recover_dialog::kIdRestore); });
  RecoveryKeeper keeper(t.ed, dir, 60000, nullptr);
  ASSERT_TRUE(keeper.OfferOrphans());
  EXPECT_EQ(t.ed.doc.szFileName, name);
  ASSERT_EQ(SaveDiagram(t.ed), 1);
  EXPECT_EQ(test::ReadBytes(data + "/Plan.ov1"), otherBytes);
  EXPECT_EQ(test::ReadBytes(name), DiagramFileBytes(t.ed));
}

// A planted recovery folder (a link): recovery is off for the run, said
// once; nothing is offered from it or written through it.
TEST(RecoveryKeeper, APlantedFolderTurnsRecoveryOffSaidOnce) {
  const std::string data = test::TempDir(), dir = data + "/orvanta/recovery", elsewhere = data + "/attacker";
  LeaveCopies(elsewhere, {{"10-1", data + "/Victim.ov1", 1}});
  fs::create_directories(data + "/orvanta");
  fs::create_directory_symlink(elsewhere, dir);
  KeeperFixture f(dir);
  EXPECT_FALSE(f.keeper.OfferOrphans());
  EXPECT_TRUE(f.t.ed.dialogs->ran.empty());
  ASSERT_EQ(f.t.boxes->shown.size(), 1u);
  EXPECT_EQ(f.t.boxes->shown[0].caption, "Error");
  EXPECT_EQ(f.t.boxes->shown[0].text, "Recovery copies are off: " + dir +
                                           " is a link. Unsaved changes are kept only when you save the diagram.");
  qint64 at = f.now;
  for (int i = 0; i < 3; ++i) {
    Change(f.t.ed, 300 * i);
    f.TickAt(at += 3000);
  }
  EXPECT_EQ(f.t.boxes->shown.size(), 1u);
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(elsewhere)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"10-1.name", "10-1.ov1"}));
}

}  // namespace
}  // namespace orv
