// Saving through a temporary file: the target is replaced only by a
// complete file, and a failed save leaves the old file and no litter.
#include <gtest/gtest.h>

#include <QIODevice>
#include <sys/resource.h>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/safefile.h"
#include "support/testing.h"

namespace orv {
namespace {

namespace fs = std::filesystem;

std::string Read(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

std::vector<std::string> Entries(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

TEST(SafeFile, CreatesAndReplaces) {
  fs::path dir = test::TempDir();
  std::string path = (dir / "a.ov1").string();
  ASSERT_TRUE(WriteFileAtomically(path, std::string_view("first")));
  EXPECT_EQ(Read(path), "first");
  ASSERT_TRUE(WriteFileAtomically(path, [](QIODevice& out) {
    return out.write("sec", 3) == 3 && out.write("ond", 3) == 3;
  }));
  EXPECT_EQ(Read(path), "second");
  EXPECT_EQ(Entries(dir), std::vector<std::string>{"a.ov1"});
}

TEST(SafeFile, AFailedWriteKeepsTheOldFileAndLeavesNoTemporary) {
  fs::path dir = test::TempDir();
  std::string path = (dir / "a.ov1").string();
  std::ofstream(path) << "old contents";
  std::string why;
  EXPECT_FALSE(WriteFileAtomically(path, [](QIODevice& out) {
    out.write("partial new", 11);
    return false;
  }, &why));
  EXPECT_FALSE(why.empty());
  EXPECT_EQ(Read(path), "old contents");
  EXPECT_EQ(Entries(dir), std::vector<std::string>{"a.ov1"});
}

TEST(SafeFile, TargetsThatCannotBeWritten) {
  fs::path dir = test::TempDir();
  fs::create_directory(dir / "folder");
  std::ofstream(dir / "folder" / "keep") << "k";
  const std::string targets[] = {
      (dir / "folder").string(),             // the target is a directory
      (dir / "missing" / "a.bmp").string(),  // its directory does not exist
      "/proc/version",                       // a directory nobody can create files in
      "",
  };
  for (const std::string& target : targets) {
    EXPECT_FALSE(WriteFileAtomically(target, [](QIODevice& out) {
      return out.write("x", 1) == 1;
    })) << target;
  }
  EXPECT_EQ(Read(dir / "folder" / "keep"), "k");
  EXPECT_EQ(Entries(dir), std::vector<std::string>{"folder"});
}

TEST(SafeFile, ADiskFillingUpDuringTheWriteKeepsTheOldFile) {
  fs::path dir = test::TempDir();
  std::string path = (dir / "a.ov1").string();
  std::ofstream(path) << "old contents";
  // A file size limit makes the writes fail part-way, as a full disk does;
  // the bytes are small enough to sit in the write buffer until the end.
  struct rlimit limit {};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &limit), 0);
  const struct rlimit saved = limit;
  auto handler = std::signal(SIGXFSZ, SIG_IGN);
  limit.rlim_cur = 1000;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
  bool ok = WriteFileAtomically(path, std::string(3000, 'n'));
  setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, handler);
  EXPECT_FALSE(ok);
  EXPECT_EQ(Read(path), "old contents");
  EXPECT_EQ(Entries(dir), std::vector<std::string>{"a.ov1"});
}

}  // namespace
}  // namespace orv
