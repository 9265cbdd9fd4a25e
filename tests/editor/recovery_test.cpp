// Recovery copies: a running editor's copy is its own; a copy whose editor
// is gone is found once, with the name the diagram had.
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>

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
  t.ed.doc.store.AppendNew(t.ed.doc.DefaultDef.object);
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
  t.ed.doc.store.AppendNew(t.ed.doc.DefaultDef.object);
  EncodePassword(t.ed.doc.PageDef, "SECRET");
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

constexpr uid_t kNobody = 65534;

// A recovery folder planted by someone else, or left open to others: no
// copy is ever written there (nor where a link points), nothing in it is
// offered, and the session says why.
TEST(Recovery, AFolderThatCannotBeTrustedIsNeverUsed) {
  test::TestEditor t;
  t.ed.doc.store.AppendNew(t.ed.doc.DefaultDef.object);
  const std::string diagram = DiagramFileBytes(t.ed);
  struct Case {
    const char* what;
    std::function<void(const std::string& dir, const std::string& elsewhere)> plant;
    const char* reason;  // empty: trusted
  };
  const Case cases[] = {
      {"a link to another folder",
       [](const std::string& dir, const std::string& elsewhere) { fs::create_directory_symlink(elsewhere, dir); },
       "is a link"},
      {"a dangling link", [](const std::string& dir, const std::string&) { fs::create_symlink("/nowhere", dir); },
       "is a link"},
      {"another user's folder",
       [](const std::string& dir, const std::string&) {
         fs::create_directories(dir);
         ASSERT_EQ(::chown(dir.c_str(), kNobody, kNobody), 0);
       },
       "belongs to another user"},
      {"open to everyone's writes",
       [](const std::string& dir, const std::string&) {
         fs::create_directories(dir);
         ::chmod(dir.c_str(), 0777);
       },
       "may be written by other users"},
      {"open to the group's writes",
       [](const std::string& dir, const std::string&) {
         fs::create_directories(dir);
         ::chmod(dir.c_str(), 0770);
       },
       "may be written by other users"},
      {"a file", [](const std::string& dir, const std::string&) { test::WriteBytes(dir, "x"); }, "is not a folder"},
      {"readable by others only", [](const std::string& dir, const std::string&) {
         fs::create_directories(dir);
         ::chmod(dir.c_str(), 0755);
       }, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (std::string(c.what) == "another user's folder" && ::geteuid() != 0) continue;  // needs chown
    const std::string root = test::TempDir(), dir = root + "/recovery", elsewhere = root + "/elsewhere";
    fs::create_directories(elsewhere);
    c.plant(dir, elsewhere);
    // A copy planted for the victim to restore.
    const std::string planted = fs::is_directory(dir) ? dir : elsewhere;
    test::WriteBytes(planted + "/666-1.ov1", diagram);
    test::WriteBytes(planted + "/666-1.name", "1\n" + root + "/victim.ov1\n");
    const bool trusted = *c.reason == '\0';
    auto namesIn = [](const std::string& folder) {
      std::vector<std::string> names;
      for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
      std::sort(names.begin(), names.end());
      return names;
    };
    const std::vector<std::string> elsewhereBefore = namesIn(elsewhere);

    std::vector<RecoverySession::Orphan> found = RecoverySession::FindOrphans(dir);
    EXPECT_EQ(found.size(), trusted ? 1u : 0u);
    for (auto& o : found) RecoverySession::Release(o);
    {
      RecoverySession session(dir);
      EXPECT_EQ(session.Usable(), trusted);
      EXPECT_EQ(session.FolderRefused(), !trusted);
      if (!trusted) EXPECT_EQ(session.Problem(), dir + " " + c.reason);
      std::string error;
      EXPECT_EQ(session.Write(t.ed, &error), trusted) << error;
      if (trusted) EXPECT_EQ(Mode(dir), 0700);
    }
    // Nothing was made where a link points.
    EXPECT_EQ(namesIn(elsewhere), elsewhereBefore);
    std::error_code ec;
    fs::permissions(dir, fs::perms(0700), ec);
  }
}

// Inside a trusted folder, files that are links or not the user's are never
// opened as ours: a lock that is a link is not made or written through, a
// copy that is a link or another user's is not offered, a name file that is
// a link gives no name.
TEST(Recovery, LinkedOrForeignFilesInTheFolderAreNotTaken) {
  test::TestEditor t;
  t.ed.doc.store.AppendNew(t.ed.doc.DefaultDef.object);
  const std::string diagram = DiagramFileBytes(t.ed);
  const std::string root = test::TempDir(), dir = root + "/recovery", outside = root + "/outside";
  fs::create_directories(outside);
  RecoverySession making(dir);  // the folder, made as the editor makes it
  test::WriteBytes(outside + "/victim.ov1", diagram);
  test::WriteBytes(outside + "/name", "1\n" + outside + "/victim.ov1\n");

  // 1: the lock is a link to a file elsewhere (made or not).
  test::WriteBytes(dir + "/1-1.ov1", diagram);
  test::WriteBytes(dir + "/1-1.name", "0\nUntitled\n");
  fs::create_symlink(outside + "/made-by-lock", dir + "/1-1.lock");
  // 2: the copy is a link to someone's diagram.
  fs::create_symlink(outside + "/victim.ov1", dir + "/2-1.ov1");
  test::WriteBytes(dir + "/2-1.name", "0\nUntitled\n");
  // 3: the name file is a link.
  test::WriteBytes(dir + "/3-1.ov1", diagram);
  fs::create_symlink(outside + "/name", dir + "/3-1.name");
  // 4: the copy is another user's.
  test::WriteBytes(dir + "/4-1.ov1", diagram);
  test::WriteBytes(dir + "/4-1.name", "1\n" + outside + "/victim.ov1\n");
  if (::geteuid() == 0) ASSERT_EQ(::chown((dir + "/4-1.ov1").c_str(), kNobody, kNobody), 0);
  else fs::remove(dir + "/4-1.ov1");

  std::vector<RecoverySession::Orphan> found = RecoverySession::FindOrphans(dir);
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].diagram, dir + "/3-1.ov1");
  EXPECT_FALSE(found[0].named);
  EXPECT_EQ(found[0].fileName, "Untitled");
  RecoverySession::Release(found[0]);
  EXPECT_FALSE(fs::exists(outside + "/made-by-lock"));
  EXPECT_TRUE(fs::is_symlink(dir + "/1-1.lock"));
  EXPECT_EQ(test::ReadBytes(outside + "/victim.ov1"), diagram);
}

// The name of a copy keeps every byte of the diagram's path: line breaks,
// tabs and bytes that are not UTF-8 come back as they were, so that a
// name cut at a line break can never name another diagram.
TEST(Recovery, ANameKeepsEveryByte) {
  const std::string dir = test::TempDir() + "/recovery", files = test::TempDir();
  test::TestEditor t;
  t.ed.doc.store.AppendNew(t.ed.doc.DefaultDef.object);
  test::WriteBytes(files + "/Plan.ov1", DiagramFileBytes(t.ed));  // what a cut name would name
  const std::string names[] = {
      files + "/Plan.ov1\n.ov1", files + "/tab\there.ov1", files + "/caf\xe9.ov1", files + "/\xff\xfe\n\r\\.ov1",
      files + "/Plan.ov1",
  };
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    bool named = false;
    std::string back;
    ASSERT_TRUE(DecodeRecoveryName(EncodeRecoveryName(true, name), &named, &back));
    EXPECT_TRUE(named);
    EXPECT_EQ(back, name);

    // Through a session's copy, found by the next editor once this one is
    // gone (its files as a killed editor leaves them).
    t.ed.doc.szFileName = name;
    t.ed.doc.bNamed = 1;
    {
      RecoverySession session(dir);
      ASSERT_TRUE(session.Write(t.ed));
      const std::string stem = session.DiagramPath().substr(0, session.DiagramPath().size() - 4);
      fs::copy_file(stem + ".ov1", dir + "/9-1.ov1", fs::copy_options::overwrite_existing);
      fs::copy_file(stem + ".name", dir + "/9-1.name", fs::copy_options::overwrite_existing);
    }
    std::vector<RecoverySession::Orphan> found = RecoverySession::FindOrphans(dir);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_TRUE(found[0].named);
    EXPECT_EQ(found[0].fileName, name);
    RecoverySession::Discard(found[0]);
  }
  // The form older editors wrote: a name cut at a line break (more lines
  // than two) is not taken, and neither is any other text that does not parse.
  for (const std::string& text : {"1\n" + files + "/Plan.ov1\n.ov1\n", std::string("orvan-recovery-name 2\n1\n99\nx\n"),
                                  std::string("1\n") + files + "/Plan.ov1", std::string("")}) {
    bool named = false;
    std::string back;
    EXPECT_FALSE(DecodeRecoveryName(text, &named, &back)) << text;
  }
}

// A running editor names the diagram it has open in its lock: another
// editor asking about the file (by any path to it) hears so, until the
// first one ends or opens something else.
TEST(Recovery, AFileOpenInAnotherEditorIsKnown) {
  const std::string dir = test::TempDir() + "/recovery", files = test::TempDir();
  test::WriteBytes(files + "/Plan.ov1", "x");
  fs::create_symlink(files + "/Plan.ov1", files + "/Link.ov1");
  auto first = std::make_unique<RecoverySession>(dir);
  RecoverySession second(dir);
  EXPECT_FALSE(second.OpenInAnotherEditor(files + "/Plan.ov1"));
  first->PublishOpenFile(files + "/Plan.ov1");
  EXPECT_TRUE(second.OpenInAnotherEditor(files + "/Plan.ov1"));
  EXPECT_TRUE(second.OpenInAnotherEditor(files + "/Link.ov1"));
  EXPECT_FALSE(first->OpenInAnotherEditor(files + "/Plan.ov1"));  // its own
  EXPECT_FALSE(second.OpenInAnotherEditor(files + "/Other.ov1"));
  first->PublishOpenFile("");
  EXPECT_FALSE(second.OpenInAnotherEditor(files + "/Plan.ov1"));
  first->PublishOpenFile(files + "/Plan.ov1");
  first.reset();
  EXPECT_FALSE(second.OpenInAnotherEditor(files + "/Plan.ov1"));
}

}  // namespace
}  // namespace orv
