// Saving through a temporary file: the target is replaced only by a
// complete file, and a failed save leaves the old file and no litter.
#include <gtest/gtest.h>

#include <QIODevice>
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

}  // namespace
}  // namespace orv
