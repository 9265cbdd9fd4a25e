// Recovery copies: a running editor's copy is its own; a copy whose editor
// is gone is found once, with the name the diagram had.
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "diagram/definitions.h"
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

int Mode(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return -1;
  return static_cast<int>(st.st_mode & 07777);
}

// A copy may hold a diagram protected by a password: its folder (and the
// folders made for it) and its files are the user's alone, whatever the
// umask; a folder made by an older editor is closed too.
TEST(Recovery, FoldersAndFilesAreTheUsersAlone) {
  const mode_t oldMask = ::umask(022);
  const std::string data = test::TempDir() + "/data";
  const std::string dir = data + "/orvan/recovery";
  test::TestEditor t;
  t.ed.store.AppendNew(t.ed.DefaultDef.object);
  EncodePassword(t.ed.PageDef, "SECRET");
  {
    RecoverySession session(dir);
    ASSERT_TRUE(session.Write(t.ed));
    EXPECT_EQ(Mode(data + "/orvan"), 0700);
    EXPECT_EQ(Mode(dir), 0700);
    for (const auto& e : fs::directory_iterator(dir))
      EXPECT_EQ(Mode(e.path().string()), 0600) << e.path().filename();
    EXPECT_EQ(Files(dir, ".ov1") + Files(dir, ".name") + Files(dir, ".lock"), 3);
    // A second write replaces the files and keeps them closed.
    ASSERT_TRUE(session.Write(t.ed));
    for (const auto& e : fs::directory_iterator(dir))
      EXPECT_EQ(Mode(e.path().string()), 0600) << e.path().filename();
  }
  fs::permissions(dir, fs::perms(0755));
  RecoverySession again(dir);
  EXPECT_EQ(Mode(dir), 0700);
  ::umask(oldMask);
}

// What editors that are gone left without a copy (a lock, a name) is
// deleted when the next editor looks; a lock someone holds stays.
TEST(Recovery, LocksOfGoneEditorsAreDeleted) {
  const std::string dir = test::TempDir() + "/recovery";
  fs::create_directories(dir);
  test::WriteBytes(dir + "/100-1.lock", "");
  test::WriteBytes(dir + "/101-1.lock", "");
  test::WriteBytes(dir + "/101-1.name", "0\nUntitled\n");
  test::WriteBytes(dir + "/102-1.name", "0\nUntitled\n");
  // A live editor elsewhere holds this one.
  test::WriteBytes(dir + "/200-1.lock", "");
  const int held = ::open((dir + "/200-1.lock").c_str(), O_RDWR);
  ASSERT_GE(held, 0);
  ASSERT_EQ(::flock(held, LOCK_EX | LOCK_NB), 0);
  RecoverySession running(dir);

  EXPECT_TRUE(RecoverySession::FindOrphans(dir).empty());
  std::vector<std::string> left;
  for (const auto& e : fs::directory_iterator(dir)) left.push_back(e.path().filename().string());
  std::sort(left.begin(), left.end());
  const std::string own = fs::path(running.DiagramPath()).stem().string() + ".lock";
  std::vector<std::string> expected{"200-1.lock", own};
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(left, expected);
  ::close(held);
}

// The name a copy is restored under comes from a file in the folder: it is
// taken only as an absolute path that names no file or a diagram file;
// anything else restores the copy as Untitled, so that the first save
// cannot overwrite another file.
TEST(Recovery, ACopyTakesItsNameOnlyWhereSavingItIsSafe) {
  const std::string dir = test::TempDir() + "/recovery";
  const std::string files = test::TempDir();
  test::TestEditor t;
  const std::string diagram = DiagramFileBytes(t.ed);
  test::WriteBytes(files + "/old.ov1", diagram);
  test::WriteBytes(files + "/notes.txt", "Remember the milk\n");
  test::WriteBytes(files + "/empty.ov1", "");
  fs::create_directories(files + "/folder.ov1");
  struct Case {
    std::string name;  // the name file's text
    bool named;
  } cases[] = {
      {"1\n" + files + "/new.ov1\n", true},
      {"1\n" + files + "/old.ov1\n", true},
      {"1\nnew.ov1\n", false},
      {"1\n../new.ov1\n", false},
      {"1\n" + files + "/notes.txt\n", false},
      {"1\n" + files + "/empty.ov1\n", false},
      {"1\n" + files + "/folder.ov1\n", false},
      {"1\n\n", false},
      {"0\n" + files + "/new.ov1\n", false},
  };
  fs::create_directories(dir);
  for (const Case& c : cases) {
    test::WriteBytes(dir + "/7-1.ov1", diagram);
    test::WriteBytes(dir + "/7-1.name", c.name);
    std::vector<RecoverySession::Orphan> found = RecoverySession::FindOrphans(dir);
    ASSERT_EQ(found.size(), 1u) << c.name;
    EXPECT_EQ(found[0].named, c.named) << c.name;
    const std::string path = c.name.substr(2, c.name.size() - 3);
    EXPECT_EQ(found[0].fileName, c.named ? path : "Untitled") << c.name;
    RecoverySession::Release(found[0]);
  }
  EXPECT_EQ(test::ReadBytes(files + "/notes.txt"), "Remember the milk\n");
}

}  // namespace
}  // namespace orv
