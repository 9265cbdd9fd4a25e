// The installer program run from the command line: the distribution
// directory the build makes, installed and registered; usage errors; and
// folders the installer may not write into.
#include <sys/stat.h>

#include <filesystem>
#include <gtest/gtest.h>

#include "helpers.h"

namespace orv::install {
namespace {

using namespace orv::install::test;
namespace fs = std::filesystem;

QProcessEnvironment UserEnvironment(const std::string& home) {
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("HOME", QString::fromStdString(home));
  env.remove("XDG_DATA_HOME");
  env.remove("XDG_CONFIG_HOME");
  for (const char* var : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) env.remove(var);
  return env;
}

// The small product, readable by the other user the permission tests run
// the installer as.
Tree ReadableProduct() {
  Tree tree = SmallProduct();
  for (auto& [rel, file] : tree) file.mode |= file.dir ? 0555 : 0444;
  return tree;
}

TEST(InstallCommandLine, InstallsTheDistributionDirectoryAndRegistersIt) {
  const std::string root = OpenTempDir(), target = root + "/opt/orvan", home = root + "/home";
  fs::create_directories(root + "/opt");
  Outcome r = RunInstaller({"--source", ORVAN_DIST_DIR, "--target", QString::fromStdString(target)},
                           UserEnvironment(home));
  ASSERT_EQ(r.status, 0) << r.err;

  // The distribution directory holds the editor, its program directory,
  // the icon and the installer; the target holds the same bytes and modes.
  const Tree dist = ReadTree(ORVAN_DIST_DIR), installed = ReadTree(target);
  for (const char* name : {"orvan", "install", "orvan.png", "object.dat", "select.dat", "sample.ov1", "orvan.html",
                           "res/orvan.bmp"})
    EXPECT_TRUE(dist.count(name)) << name;
  EXPECT_EQ(dist.at("orvan").mode & 0111, 0111u);
  EXPECT_EQ(installed, dist);

  EXPECT_NE(r.err.find("Copying " ORVAN_DIST_DIR "/orvan to " + target + "/orvan ...."), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("100 %  Orvanta installed sucessfully."), std::string::npos) << r.err;
  EXPECT_TRUE(fs::exists(home + "/.local/share/applications/orvanta.desktop"));
  EXPECT_TRUE(fs::exists(home + "/.config/menus/applications-merged/orvanta.menu"));
}

TEST(InstallCommandLine, UsageErrorsEndWithStatusTwo) {
  const std::string root = OpenTempDir();
  const QStringList cases[] = {
      {"--source", ORVAN_DIST_DIR},
      {"--target", QString::fromStdString(root + "/t")},
      {"--source", ORVAN_DIST_DIR, "--target", QString::fromStdString(root + "/t"), "extra"},
      {"--frobnicate"},
  };
  for (const QStringList& args : cases) {
    Outcome r = RunInstaller(args, UserEnvironment(root + "/home"));
    EXPECT_EQ(r.status, 2) << args.join(' ').toStdString() << "\n" << r.err;
    EXPECT_NE(r.err.find("--source"), std::string::npos) << r.err;
  }
  EXPECT_FALSE(fs::exists(root + "/t"));
  EXPECT_FALSE(fs::exists(root + "/home"));
}

TEST(InstallCommandLine, RelativePathsAreTakenFromTheCurrentDirectory) {
  const std::string root = OpenTempDir();
  WriteTree(root + "/dist", SmallProduct());
  const fs::path was = fs::current_path();
  fs::current_path(root);
  Outcome r = RunInstaller({"--source", "dist", "--target", "orvan", "--no-desktop"}, UserEnvironment(root + "/home"));
  fs::current_path(was);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(ReadTree(root + "/orvan"), ReadTree(root + "/dist"));
  EXPECT_FALSE(fs::exists(root + "/home")) << "--no-desktop registers nothing";
}

// A target in a folder the installer may not write into.
TEST(InstallCommandLine, ReadOnlyParentFolderRefusesTheTarget) {
  const std::string root = OpenTempDir(), target = root + "/opt/orvan";
  WriteTree(root + "/dist", ReadableProduct());
  fs::create_directories(root + "/opt");
  LetInstallerOnlyRead(root + "/opt");
  Outcome r = RunInstaller({"--source", QString::fromStdString(root + "/dist"), "--target",
                            QString::fromStdString(target), "--no-desktop"},
                           UserEnvironment(root), /*asOtherUser=*/true);
  RestoreOwnership(root);
  EXPECT_EQ(r.status, 1) << r.err;
  EXPECT_NE(r.err.find("Error: Cannot create Directory " + target + "\n"), std::string::npos) << r.err;
  EXPECT_FALSE(fs::exists(target));
}

TEST(InstallCommandLine, ReadOnlyTargetFolderRefusesTheCopy) {
  const std::string root = OpenTempDir(), target = root + "/orvan";
  WriteTree(root + "/dist", ReadableProduct());
  const Tree before = {{"orvan", {"old program", 0755}}};
  WriteTree(target, before);
  LetInstallerOnlyRead(target);
  Outcome r = RunInstaller({"--source", QString::fromStdString(root + "/dist"), "--target",
                            QString::fromStdString(target), "--no-desktop"},
                           UserEnvironment(root), /*asOtherUser=*/true);
  RestoreOwnership(root);
  EXPECT_EQ(r.status, 1) << r.err;
  EXPECT_NE(r.err.find("Error: Cannot write into Directory " + target + "\n"), std::string::npos) << r.err;
  EXPECT_EQ(ReadTree(target), before);
}

// The copy gets part-way: everything is staged, and moving the files into a
// read-only subfolder of the old installation fails; the old installation
// is left as it was, and nothing of the new one stays behind.
TEST(InstallCommandLine, ReadOnlySubfolderPartWayLeavesTheOldInstallation) {
  const std::string root = OpenTempDir(), target = root + "/orvan";
  WriteTree(root + "/dist", ReadableProduct());
  const Tree before = {{"orvan", {"old program", 0755}},
                       {"install", {"old installer", 0755}},
                       {"res", {"", 0755, true}},
                       {"res/logo.bmp", {"old logo", 0644}}};
  WriteTree(target, before);
  LetInstallerWrite(target);
  LetInstallerOnlyRead(target + "/res");
  Outcome r = RunInstaller({"--source", QString::fromStdString(root + "/dist"), "--target",
                            QString::fromStdString(target), "--no-desktop"},
                           UserEnvironment(root), /*asOtherUser=*/true);
  RestoreOwnership(root);
  EXPECT_EQ(r.status, 1) << r.err;
  EXPECT_NE(r.err.find("Copying " + root + "/dist/res/tools/helper"), std::string::npos) << "copied part-way";
  EXPECT_NE(r.err.find("Error: Cannot open output file: " + target + "/res/logo.bmp\n"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("Error found during Installation!"), std::string::npos) << r.err;
  EXPECT_EQ(ReadTree(target), before);
}

}  // namespace
}  // namespace orv::install
