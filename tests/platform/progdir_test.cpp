// Program-directory lookup: names of any letter case find their file; names
// that are paths are refused.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/progdir.h"
#include "support/testing.h"

namespace orv {
namespace {

namespace fs = std::filesystem;

// The stream is a temporary, so the file is flushed and closed when the statement ends; an
// existing file is truncated.
void Touch(const fs::path& p, const std::string& text = "x") { std::ofstream(p) << text; }

struct ProgDir : ::testing::Test {
  std::string dir = test::TempDir();
  void SetUp() override {
    Touch(fs::path(dir) / "box.bmp");
    Touch(fs::path(dir) / "Mixed.Bmp");
    fs::create_directory(fs::path(dir) / "sub");
    Touch(fs::path(dir) / "sub" / "inner.bmp");
    // Lies one level above `dir`, so that "../outside.bmp" is refused for its form and not because
    // nothing is there.
    Touch(fs::path(dir).parent_path() / "outside.bmp");
  }
};

TEST_F(ProgDir, FindsFilesWhateverTheCaseOfTheName) {
  // "Mixed.Bmp" has capitals on disk, so merely lower-casing the requested name would not find it.
  struct Case {
    const char* name;
    const char* file;
  } cases[] = {{"box.bmp", "box.bmp"}, {"BOX.BMP", "box.bmp"}, {"Box.bmp", "box.bmp"},
               {"MIXED.BMP", "Mixed.Bmp"}, {"mixed.bmp", "Mixed.Bmp"}, {"Mixed.Bmp", "Mixed.Bmp"}};
  for (const Case& c : cases) {
    std::optional<std::string> p = FindFileInDirectory(dir, c.name);
    // Stops the test on an empty result, before the dereference below.
    ASSERT_TRUE(p) << c.name;
    EXPECT_EQ(fs::path(*p), fs::path(dir) / c.file) << c.name;
  }
}

TEST_F(ProgDir, MissingFilesAndDirectoriesAreNotFound) {
  // "sub" exists but is a directory; "box.bm" is only the beginning of a file's name.
  for (const char* name : {"none.bmp", "sub", "SUB", "box.bm"}) EXPECT_FALSE(FindFileInDirectory(dir, name)) << name;
}

TEST_F(ProgDir, PathsAreRefused) {
  // The last name needs its explicit length: 7 characters, the NUL and 4 more make 12. Without it
  // the string would end at the NUL and become plain "box.bmp", which is found.
  const std::string names[] = {"",
                               ".",
                               "..",
                               "../outside.bmp",
                               "..\\outside.bmp",
                               "sub/inner.bmp",
                               "sub\\inner.bmp",
                               dir + "/box.bmp",
                               "C:box.bmp",
                               "c:\\box.bmp",
                               std::string("box.bmp\0.txt", 12)};
  for (const std::string& name : names) {
    EXPECT_FALSE(FindFileInDirectory(dir, name)) << name;
    // A new name is a valid target, so a missing file alone would not give an empty result here.
    EXPECT_FALSE(FileTargetInDirectory(dir, name)) << name;
    EXPECT_FALSE(ReadFileInDirectory(dir, name)) << name;
  }
}

TEST_F(ProgDir, TargetIsTheExistingFileOrTheNameAsGiven) {
  EXPECT_EQ(fs::path(*FileTargetInDirectory(dir, "BOX.BMP")), fs::path(dir) / "box.bmp");
  EXPECT_EQ(fs::path(*FileTargetInDirectory(dir, "mixed.bmp")), fs::path(dir) / "Mixed.Bmp");
  // Nothing matches in any letter case, so the name keeps its capitals.
  EXPECT_EQ(fs::path(*FileTargetInDirectory(dir, "NEW.DAT")), fs::path(dir) / "NEW.DAT");
}

TEST_F(ProgDir, AnExactMatchWinsOverOtherCases) {
  // Needs a case-sensitive file system; elsewhere this would overwrite box.bmp.
  Touch(fs::path(dir) / "BOX.BMP", "upper");
  EXPECT_EQ(fs::path(*FindFileInDirectory(dir, "BOX.BMP")), fs::path(dir) / "BOX.BMP");
  EXPECT_EQ(fs::path(*FindFileInDirectory(dir, "box.bmp")), fs::path(dir) / "box.bmp");
  EXPECT_EQ(fs::path(*FileTargetInDirectory(dir, "BOX.BMP")), fs::path(dir) / "BOX.BMP");
}

}  // namespace
}  // namespace orv
