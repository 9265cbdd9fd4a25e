// The copy of the product: byte for byte with the modes, the checks before
// it, the progress it shows, and what a failure part-way leaves behind.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>

#include <QProcess>

#include "helpers.h"
#include "install/copy.h"
#include "install/manifest.h"
#include "install/paths.h"
#include "install/texts.h"
#include "install/uninstall.h"

namespace orv::install {
namespace {

using namespace orv::install::test;
namespace fs = std::filesystem;

// Names in `dir` left by an unfinished copy.
std::vector<std::string> Leftovers(const std::string& dir) {
  std::vector<std::string> out;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(dir, ec))
    if (e.path().filename().string().starts_with(".orvan-install")) out.push_back(e.path().string());
  return out;
}

TEST(InstallCopy, NewTargetHoldsEveryFileByteForByteWithItsMode) {
  const std::string root = OpenTempDir(), source = root + "/dist", target = root + "/orvan";
  WriteTree(source, SmallProduct());
  ::umask(077);  // the modes come from the source, not from the umask
  RecordingObserver seen;
  const CopyOutcome outcome = InstallFiles(source, target, seen);
  ::umask(022);

  ASSERT_EQ(outcome, CopyOutcome::kCopied) << (seen.errors.empty() ? "" : seen.errors.front());
  EXPECT_TRUE(seen.errors.empty());
  EXPECT_EQ(WithoutManifest(ReadTree(target)), ReadTree(source));
  EXPECT_TRUE(Leftovers(target).empty());
  // One status line per file, naming both full paths.
  EXPECT_EQ(seen.statuses.size(), 7u);
  EXPECT_EQ(seen.statuses.front(), "Copying " + source + "/install to " + target + "/install ....");
  // The bar grows with every piece to the sum of the file sizes.
  std::uint64_t total = 0;
  for (const auto& [rel, file] : SmallProduct()) total += file.bytes.size();
  EXPECT_EQ(seen.total, total);
  ASSERT_FALSE(seen.copied.empty());
  EXPECT_TRUE(std::is_sorted(seen.copied.begin(), seen.copied.end()));
  EXPECT_EQ(seen.copied.back(), total);
  // One step per piece of 10,240 bytes (the program: three pieces and a rest).
  std::size_t pieces = 0;
  for (const auto& [rel, file] : SmallProduct()) pieces += (file.bytes.size() + kPieceSize - 1) / kPieceSize;
  EXPECT_EQ(seen.copied.size(), pieces);
}

TEST(InstallCopy, ExistingTargetGetsNewFilesAndKeepsTheUsersOwn) {
  const std::string root = OpenTempDir(), source = root + "/dist", target = root + "/orvan";
  WriteTree(source, SmallProduct());
  WriteTree(target, {{"orvan", {"old program", 0555}},
                     {"res", {"", 0755, true}},
                     {"res/logo.bmp", {"old logo", 0444}},
                     {"mine.ov1", {"my diagram", 0600}}});
  RecordingObserver seen;
  ASSERT_EQ(InstallFiles(source, target + "/", seen), CopyOutcome::kCopied);

  Tree expected = ReadTree(source);
  expected["mine.ov1"] = {"my diagram", 0600};
  EXPECT_EQ(WithoutManifest(ReadTree(target)), expected);
  EXPECT_TRUE(Leftovers(target).empty());
}

// A file system that fills up at different points of the copy: the error
// names the file, and the target is as it was before (absent when new).
TEST(InstallCopy, DiskFullPartWayLeavesTheTargetAsItWas) {
  const std::uint64_t limits[] = {0, 4000, 3 * kPieceSize, 3 * kPieceSize + 122, 40000};
  for (bool existing : {false, true}) {
    for (std::uint64_t limit : limits) {
      SCOPED_TRACE("fills up after " + std::to_string(limit) + (existing ? ", existing target" : ", new target"));
      const std::string root = OpenTempDir(), source = root + "/dist", target = root + "/orvan";
      WriteTree(source, SmallProduct());
      const Tree before = {{"orvan", {"old program", 0755}}, {"mine.ov1", {"mine", 0644}}};
      if (existing) WriteTree(target, before);

      RecordingObserver seen;
      EXPECT_EQ(InstallFiles(source, target, seen, FillsUpAfter(limit)), CopyOutcome::kFailed);
      ASSERT_EQ(seen.errors.size(), 1u);
      EXPECT_TRUE(seen.errors[0].starts_with("Cannot write output file: " + target + "/")) << seen.errors[0];
      EXPECT_TRUE(seen.errors[0].ends_with("(No space left on device)")) << seen.errors[0];
      if (existing) {
        EXPECT_EQ(ReadTree(target), before);
      } else {
        EXPECT_FALSE(fs::exists(target));
      }
    }
  }
}

TEST(InstallCopy, SourceFileVanishingDuringTheCopyFailsWithItsName) {
  const std::string root = OpenTempDir(), source = root + "/dist", target = root + "/orvan";
  WriteTree(source, SmallProduct());
  RecordingObserver seen;
  seen.onStatus = [&](const std::string& status) {
    if (status.starts_with("Copying " + source + "/res/logo.bmp")) fs::remove(source + "/res/logo.bmp");
  };
  EXPECT_EQ(InstallFiles(source, target, seen), CopyOutcome::kFailed);
  EXPECT_EQ(seen.errors, std::vector<std::string>{"Cannot open input file: " + source + "/res/logo.bmp"});
  EXPECT_FALSE(fs::exists(target));
}

// A failure while the files are moved into place (here a directory in the
// way of a file) puts back every file already moved.
TEST(InstallCopy, FailureWhileMovingIntoPlaceRestoresTheOldFiles) {
  const std::string root = OpenTempDir(), source = root + "/dist", target = root + "/orvan";
  WriteTree(source, SmallProduct());
  const Tree before = {{"install", {"old installer", 0755}},
                       {"orvan", {"old program", 0755}},
                       {"readonly.txt", {"", 0755, true}},
                       {"readonly.txt/x", {"in the way", 0644}}};
  WriteTree(target, before);
  RecordingObserver seen;
  EXPECT_EQ(InstallFiles(source, target, seen), CopyOutcome::kFailed);
  EXPECT_EQ(seen.errors, std::vector<std::string>{"Cannot open output file: " + target + "/readonly.txt"});
  EXPECT_EQ(ReadTree(target), before);
  EXPECT_TRUE(Leftovers(target).empty());
}

TEST(InstallCopy, SourceEntriesThatCannotBeCopiedAreRefusedWithoutWaiting) {
  struct Case {
    const char* name;
    std::function<void(const std::string&)> make;
  };
  const Case cases[] = {
      {"pipe", [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); }},
      {"link to a directory", [](const std::string& p) { fs::create_directory_symlink("res", p); }},
      {"dangling link", [](const std::string& p) { fs::create_symlink("nowhere", p); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string root = OpenTempDir(), source = root + "/dist", target = root + "/orvan";
    WriteTree(source, SmallProduct());
    c.make(source + "/odd");
    RecordingObserver seen;
    EXPECT_EQ(InstallFiles(source, target, seen), CopyOutcome::kFailed);
    EXPECT_EQ(seen.errors, std::vector<std::string>{"Cannot open input file: " + source + "/odd"});
    EXPECT_FALSE(fs::exists(target));
  }
}

TEST(InstallCopy, LinkToAFileIsCopiedAsTheFile) {
  const std::string root = OpenTempDir(), source = root + "/dist", target = root + "/orvan";
  WriteTree(source, SmallProduct());
  fs::create_symlink("object.dat", source + "/objdef.dat");
  RecordingObserver seen;
  ASSERT_EQ(InstallFiles(source, target, seen), CopyOutcome::kCopied);
  const Tree copied = ReadTree(target);
  EXPECT_EQ(copied.at("objdef.dat"), copied.at("object.dat"));
}

TEST(InstallCopy, TargetThatCannotBeCreatedIsRefused) {
  const std::string root = OpenTempDir(), source = root + "/dist";
  WriteTree(source, SmallProduct());
  WriteTree(root, {{"afile", {"x", 0644}}});
  for (const std::string& target : {root + "/missing/orvan", root + "/afile"}) {
    RecordingObserver seen;
    EXPECT_EQ(InstallFiles(source, target, seen), CopyOutcome::kRefused);
    EXPECT_EQ(seen.errors, std::vector<std::string>{"Cannot create Directory " + target});
    EXPECT_TRUE(seen.statuses.empty());
  }
  EXPECT_FALSE(fs::exists(root + "/missing"));
}

// The target's manifest names every file installed with the SHA-256 of
// its bytes, as sha256sum writes and checks it.
TEST(InstallManifest, ListsEveryFileInstalledAsSha256sumChecksIt) {
  const std::string root = OpenTempDir(), source = root + "/dist", target = root + "/orvan";
  Tree product = SmallProduct();
  product["back\\slash.txt"] = {"odd name", 0644};
  WriteTree(source, product);
  RecordingObserver seen;
  ASSERT_EQ(InstallFiles(source, target, seen), CopyOutcome::kCopied);
  Manifest manifest;
  ASSERT_TRUE(ReadManifest(target, &manifest));
  Manifest expected;
  for (const auto& [rel, file] : product)
    if (!file.dir) expected[rel] = Sha256Hex(file.bytes);
  EXPECT_EQ(manifest, expected);
  QProcess check;
  check.setWorkingDirectory(QString::fromStdString(target));
  check.start("sha256sum", {"--check", "--strict", "manifest.sha256"});
  ASSERT_TRUE(check.waitForFinished(30000));
  EXPECT_EQ(check.exitCode(), 0) << check.readAll().toStdString();
  // Paths that would leave the target are never taken from a manifest.
  EXPECT_TRUE(ParseManifest(std::string(64, 'a') + "  ../x\n" + std::string(64, 'b') + "  /etc/passwd\n" +
                            std::string(64, 'c') + "  a/./b\n")
                  .empty());
}

// A re-installation keeps the library files the user changed and puts the
// new defaults beside them; files the user did not change, and the
// program's own files, are replaced.
TEST(InstallManifest, ReinstallKeepsTheUsersChangedLibraryFiles) {
  const std::string root = OpenTempDir(), source = root + "/dist", target = root + "/orvan";
  Tree v1 = SmallProduct();
  v1["select.dat"] = {"Process process.bmp 80 44\n", 0644};
  v1["sample.ov1"] = {"sample v1", 0644};
  WriteTree(source, v1);
  RecordingObserver first;
  ASSERT_EQ(InstallFiles(source, target, first), CopyOutcome::kCopied);
  EXPECT_TRUE(first.kept.empty());

  // The user changes the toolbox and the sample; a new version changes
  // object.dat, select.dat and the program.
  WriteTree(target, {{"select.dat", {"Mine mine.bmp 40 40\n", 0644}}, {"sample.ov1", {"my sample", 0644}}});
  Tree v2 = v1;
  v2["object.dat"].bytes = "object v2";
  v2["select.dat"].bytes = "Process process.bmp 80 44\nDecision decision.bmp 60 60\n";
  v2["orvan"].bytes = "program v2";
  WriteTree(source, v2);
  for (int run = 0; run < 2; ++run) {
    SCOPED_TRACE(run);
    RecordingObserver seen;
    ASSERT_EQ(InstallFiles(source, target, seen), CopyOutcome::kCopied);
    EXPECT_EQ(seen.kept, (std::vector<std::pair<std::string, std::string>>{{"sample.ov1", "sample.ov1.new"},
                                                                             {"select.dat", "select.dat.new"}}));
    const Tree now = ReadTree(target);
    EXPECT_EQ(now.at("select.dat").bytes, "Mine mine.bmp 40 40\n");
    EXPECT_EQ(now.at("select.dat.new").bytes, v2["select.dat"].bytes);
    EXPECT_EQ(now.at("sample.ov1").bytes, "my sample");
    EXPECT_EQ(now.at("sample.ov1.new").bytes, "sample v1");
    EXPECT_EQ(now.at("object.dat").bytes, "object v2");
    EXPECT_EQ(now.at("orvan").bytes, "program v2");
    Manifest manifest;
    ASSERT_TRUE(ReadManifest(target, &manifest));
    // The user's file stays listed with the bytes once installed.
    EXPECT_EQ(manifest.at("select.dat"), Sha256Hex(v1["select.dat"].bytes));
    EXPECT_EQ(manifest.at("select.dat.new"), Sha256Hex(v2["select.dat"].bytes));
  }
}

// An installation made before there was a manifest: a library file that
// differs from the new one may be the user's, and is kept; other files
// are replaced; a user file equal to the new one is simply replaced.
TEST(InstallManifest, WithoutAManifestDifferingLibraryFilesAreKept) {
  const std::string root = OpenTempDir(), source = root + "/dist", target = root + "/orvan";
  WriteTree(source, SmallProduct());
  WriteTree(target, {{"orvan", {"old program", 0755}},
                     {"object.dat", {"old or changed library", 0644}},
                     {"readonly.txt", {"read me\n", 0644}},
                     {"res", {"", 0755, true}},
                     {"res/logo.bmp", {"old logo", 0644}}});
  RecordingObserver seen;
  ASSERT_EQ(InstallFiles(source, target, seen), CopyOutcome::kCopied);
  EXPECT_EQ(seen.kept, (std::vector<std::pair<std::string, std::string>>{{"object.dat", "object.dat.new"}}));
  const Tree now = ReadTree(target), product = SmallProduct();
  EXPECT_EQ(now.at("object.dat").bytes, "old or changed library");
  EXPECT_EQ(now.at("object.dat.new").bytes, product.at("object.dat").bytes);
  EXPECT_EQ(now.at("res/logo.bmp"), product.at("res/logo.bmp"));
  EXPECT_EQ(now.at("orvan"), product.at("orvan"));
}

// The removal takes exactly the files the manifest lists, as installed:
// what the user added or changed stays, and so do the folders holding it.
TEST(InstallRemove, RemovesTheInstalledFilesAndKeepsTheUsers) {
  const std::string root = OpenTempDir(), source = root + "/dist", target = root + "/orvan";
  Tree product = SmallProduct();
  product.erase("empty");
  WriteTree(source, product);
  RecordingObserver installing;
  ASSERT_EQ(InstallFiles(source, target, installing), CopyOutcome::kCopied);
  WriteTree(target, {{"mine.ov1", {"my diagram", 0644}},
                     {"res/tools/mine.bmp", {"my picture", 0644}},
                     {"object.dat", {"my library", 0644}}});
  RecordingObserver seen;
  ASSERT_EQ(UninstallFiles(target, seen), RemoveOutcome::kRemoved);
  EXPECT_TRUE(seen.errors.empty());
  EXPECT_EQ(seen.kept, (std::vector<std::pair<std::string, std::string>>{{"object.dat", ""}}));
  EXPECT_NE(std::find(seen.statuses.begin(), seen.statuses.end(), "Removing " + target + "/orvan ...."),
            seen.statuses.end());
  EXPECT_EQ(ReadTree(target), (Tree{{"mine.ov1", {"my diagram", 0644}},
                                    {"object.dat", {"my library", 0644}},
                                    {"res", {"", 0755, true}},
                                    {"res/tools", {"", 0750, true}},
                                    {"res/tools/mine.bmp", {"my picture", 0644}}}));

  // Nothing of the user's: the target goes too.
  const std::string clean = root + "/clean";
  ASSERT_EQ(InstallFiles(source, clean, installing), CopyOutcome::kCopied);
  ASSERT_EQ(UninstallFiles(clean, seen), RemoveOutcome::kRemoved);
  EXPECT_FALSE(fs::exists(clean));
}

TEST(InstallRemove, ATargetWithoutAManifestIsRefused) {
  const std::string root = OpenTempDir(), target = root + "/orvan";
  const Tree before = {{"orvan", {"program", 0755}}};
  WriteTree(target, before);
  for (const std::string& t : {target, root + "/none", std::string("relative"), root + "/bad\xff"}) {
    RecordingObserver seen;
    EXPECT_EQ(UninstallFiles(t, seen), RemoveOutcome::kRefused) << t;
    ASSERT_EQ(seen.errors.size(), 1u);
    EXPECT_EQ(seen.errors[0], t == target || t == root + "/none"
                                  ? "No Orvanta installation in " + t + " (no manifest.sha256)"
                                  : std::string("Invalid Target Drive"));
  }
  EXPECT_EQ(ReadTree(target), before);
}

// Links planted in the target never make the copy write, or the removal
// delete, anything outside it: a link at a file's place, a linked folder
// deep in the product or at its top (res), and a target that is itself a
// link, each met by a first installation, a re-installation and an
// uninstallation whose manifest names a file of the folder outside.
TEST(InstallLinks, NothingOutsideTheTargetIsWrittenOrRemoved) {
  enum Op { kInstall, kReinstall, kUninstall };
  enum Plant { kLastComponent, kMiddle, kLinkedRes, kTargetItself };
  const char* opNames[] = {"install", "reinstall", "uninstall"};
  const char* plantNames[] = {"link at the last component", "link in the middle", "linked res",
                              "link as the target itself"};
  const std::string secret = "the victim's own bytes";
  for (Op op : {kInstall, kReinstall, kUninstall}) {
    for (Plant plant : {kLastComponent, kMiddle, kLinkedRes, kTargetItself}) {
      SCOPED_TRACE(std::string(opNames[op]) + ", " + plantNames[plant]);
      const std::string root = OpenTempDir(), source = root + "/dist", target = root + "/orvan",
                        outside = root + "/outside";
      WriteTree(source, SmallProduct());
      // What the links point at: files named as the product's are.
      WriteTree(outside, {{"secret.txt", {secret, 0644}},
                          {"logo.bmp", {"the victim's picture", 0644}},
                          {"helper", {"the victim's helper", 0755}},
                          {"lib.dat", {"the victim's library", 0644}}});
      const Tree outsideBefore = ReadTree(outside);
      if (op != kInstall) {
        RecordingObserver first;
        ASSERT_EQ(InstallFiles(source, target, first), CopyOutcome::kCopied);
      }
      std::string relThroughLink;  // the manifest's extra line, for the uninstallation
      switch (plant) {
        case kLastComponent:
          fs::create_directories(target);
          fs::remove(target + "/readonly.txt");
          fs::create_symlink(outside + "/secret.txt", target + "/readonly.txt");
          fs::remove(target + "/object.dat");
          fs::create_symlink(outside + "/lib.dat", target + "/object.dat");
          if (op != kUninstall) {
            // The manifest, which the copy writes last.
            fs::remove(target + "/" + kManifestName);
            fs::create_symlink(outside + "/secret.txt", target + "/" + kManifestName);
          }
          break;
        case kMiddle:
          fs::create_directories(target + "/res");
          fs::remove_all(target + "/res/tools");
          fs::create_directory_symlink(outside, target + "/res/tools");
          relThroughLink = "res/tools/secret.txt";
          break;
        case kLinkedRes:
          fs::create_directories(target);
          fs::remove_all(target + "/res");
          fs::create_directory_symlink(outside, target + "/res");
          relThroughLink = "res/secret.txt";
          break;
        case kTargetItself:
          if (op != kInstall) fs::rename(target, root + "/moved");
          fs::create_directory_symlink(outside, target);
          relThroughLink = "secret.txt";
          break;
      }
      if (op == kUninstall) {
        Manifest manifest;
        ReadManifest(plant == kTargetItself ? root + "/moved" : target, &manifest);
        if (plant == kLastComponent) manifest["readonly.txt"] = Sha256Hex(secret);
        else manifest[relThroughLink] = Sha256Hex(secret);
        WriteTree(plant == kTargetItself ? outside : target,
                  {{kManifestName, {ManifestText(manifest), 0644}}});
      }
      const Tree targetBefore = ReadTree(plant == kTargetItself ? outside : target);

      RecordingObserver seen;
      if (op == kUninstall) {
        const RemoveOutcome outcome = UninstallFiles(target, seen);
        if (plant == kTargetItself) {
          EXPECT_EQ(outcome, RemoveOutcome::kRefused);
          EXPECT_EQ(seen.errors, std::vector<std::string>{kInvalidTarget});
        } else {
          EXPECT_EQ(outcome, RemoveOutcome::kRemoved);
          EXPECT_TRUE(seen.errors.empty()) << seen.errors.front();
        }
        if (plant == kMiddle)
          EXPECT_EQ(seen.skipped, (std::vector<std::pair<std::string, std::string>>{
                                      {"res/tools/helper", "res/tools"}, {"res/tools/secret.txt", "res/tools"}}));
        if (plant == kLinkedRes)
          EXPECT_EQ(seen.skipped, (std::vector<std::pair<std::string, std::string>>{{"res/logo.bmp", "res"},
                                                                                   {"res/secret.txt", "res"},
                                                                                   {"res/tools/helper", "res"}}));
        if (plant == kLastComponent) {
          // The links stay as the user's; nothing they name goes.
          EXPECT_TRUE(fs::is_symlink(target + "/readonly.txt"));
          EXPECT_TRUE(fs::is_symlink(target + "/object.dat"));
          EXPECT_FALSE(fs::exists(target + "/orvan"));
        }
      } else {
        const CopyOutcome outcome = InstallFiles(source, target, seen);
        if (plant == kLastComponent) {
          // The product's file replaces the link; the user's library link
          // stays, with the new default beside it.
          ASSERT_EQ(outcome, CopyOutcome::kCopied) << seen.errors.front();
          const Tree now = ReadTree(target);
          EXPECT_FALSE(fs::is_symlink(target + "/readonly.txt"));
          EXPECT_EQ(now.at("readonly.txt"), SmallProduct().at("readonly.txt"));
          EXPECT_TRUE(fs::is_symlink(target + "/object.dat"));
          ASSERT_TRUE(now.count("object.dat.new"));
          EXPECT_EQ(now.at("object.dat.new").bytes, SmallProduct().at("object.dat").bytes);
          EXPECT_EQ(seen.kept, (std::vector<std::pair<std::string, std::string>>{{"object.dat", "object.dat.new"}}));
          EXPECT_FALSE(fs::is_symlink(target + "/" + kManifestName));
        } else {
          EXPECT_EQ(outcome, CopyOutcome::kRefused);
          EXPECT_EQ(seen.errors, std::vector<std::string>{kInvalidTarget});
          EXPECT_TRUE(seen.statuses.empty());
          EXPECT_EQ(ReadTree(plant == kTargetItself ? outside : target), targetBefore);
          EXPECT_TRUE(Leftovers(target).empty());
        }
      }
      EXPECT_EQ(ReadTree(outside), plant == kTargetItself ? targetBefore : outsideBefore);
      if (plant == kTargetItself) EXPECT_EQ(WithoutManifest(ReadTree(outside)), outsideBefore);
    }
  }
}

TEST(InstallChecks, EachCheckShowsItsMessage) {
  const std::string root = OpenTempDir(), source = root + "/dist";
  WriteTree(source, SmallProduct());
  WriteTree(root + "/nodist", {{"orvan", {"", 0755, true}}, {"readme", {"x", 0644}}});
  fs::create_directory_symlink(source, root + "/link");
  struct Case {
    std::string source, target, message;
  };
  const Case cases[] = {
      {"", root + "/t", kInvalidSource},
      {"dist", root + "/t", kInvalidSource},
      {source, "", kInvalidTarget},
      {source, "orvan", kInvalidTarget},
      {source, root + "/new\nline", kInvalidTarget},
      {source, root + "/bad\xff", kInvalidTarget},
      {source, source, kSameDirectory},
      {source, source + "/", kSameDirectory},
      {source, root + "/link", kSameDirectory},       // the same directory through a link
      {source, source + "/sub", kSameDirectory},      // inside the source
      {source, root, kSameDirectory},                 // holding the source
      {root + "/link/res", source, kSameDirectory},
      {root + "/nodist", root + "/t", kNoProgram},    // "orvan" is a directory there
      {root + "/none", root + "/t", kNoProgram},
      {source, root + "/t", ""},
      {source, root + "/with space/$HOME \"q\" 'a' %s", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source + " -> " + c.target);
    EXPECT_EQ(CheckPaths(c.source, c.target), c.message);
  }
}

TEST(InstallChecks, BarAndPercentFollowTheBytesCopied) {
  struct Case {
    std::uint64_t copied, total;
    int right, percent;
  };
  const Case cases[] = {
      {0, 1000, 0, 0},      {10240, 40960, 67, 25}, {40959, 40960, 269, 99},
      {40960, 40960, 270, 100}, {50000, 40960, 270, 100},  // more than expected: never past full
      {0, 0, 270, 100},                                     // nothing to copy: full, no division by zero
      {std::uint64_t{3} << 40, std::uint64_t{4} << 40, 202, 75},  // no overflow on big totals
  };
  for (const Case& c : cases) {
    EXPECT_EQ(BarRight(c.copied, c.total, 270), c.right) << c.copied << "/" << c.total;
    EXPECT_EQ(Percent(c.copied, c.total), c.percent) << c.copied << "/" << c.total;
  }
}

}  // namespace
}  // namespace orv::install
