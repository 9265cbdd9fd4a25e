// The installer program run from the command line: the distribution
// directory the build makes, installed and registered; usage errors; and
// folders the installer may not write into.
#include <sys/stat.h>

#include <QImage>
#include <QSvgRenderer>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

#include "helpers.h"
#include "install/manifest.h"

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
  const Tree dist = ReadTree(ORVAN_DIST_DIR), installed = WithoutManifest(ReadTree(target));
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
  EXPECT_EQ(WithoutManifest(ReadTree(root + "/orvan")), ReadTree(root + "/dist"));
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

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Installed again over itself after the user changed the toolbox: the
// user's select.dat stays and the new default is put beside it, and both
// the output and the installed files say so; the icons of every size are
// in the user's theme.
TEST(InstallCommandLine, ReinstallingKeepsAChangedSelectDatAndSaysWhereTheDefaultIs) {
  const std::string root = OpenTempDir(), target = root + "/orvan", home = root + "/home";
  const QStringList args = {"--source", ORVAN_DIST_DIR, "--target", QString::fromStdString(target)};
  Outcome r = RunInstaller(args, UserEnvironment(home));
  ASSERT_EQ(r.status, 0) << r.err;
  for (int size : {48, 64, 128, 256}) {
    const std::string dir = home + "/.local/share/icons/hicolor/" + std::to_string(size) + "x" + std::to_string(size);
    for (const std::string& icon : {dir + "/apps/orvanta.png", dir + "/mimetypes/application-x-orvanta-diagram.png"}) {
      const QImage image(QString::fromStdString(icon));
      EXPECT_EQ(image.size(), QSize(size, size)) << icon;
    }
  }
  for (const char* svg : {"apps/orvanta.svg", "mimetypes/application-x-orvanta-diagram.svg"}) {
    QSvgRenderer renderer(QString::fromStdString(home + "/.local/share/icons/hicolor/scalable/" + svg));
    EXPECT_TRUE(renderer.isValid()) << svg;
  }

  const std::string mine = "Mine process.bmp 80 44 \n";
  std::ofstream(target + "/select.dat", std::ios::binary | std::ios::trunc) << mine;
  r = RunInstaller(args, UserEnvironment(home));
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.err.find("100 %  Orvanta installed sucessfully.\n"
                       "Kept your changed select.dat: the new default is select.dat.new.\n"),
            std::string::npos)
      << r.err;
  EXPECT_EQ(ReadFile(target + "/select.dat"), mine);
  EXPECT_EQ(ReadFile(target + "/select.dat.new"), ReadFile(ORVAN_DIST_DIR "/select.dat"));
  Tree installed = WithoutManifest(ReadTree(target));
  installed.erase("select.dat.new");
  installed["select.dat"] = ReadTree(ORVAN_DIST_DIR).at("select.dat");
  EXPECT_EQ(installed, ReadTree(ORVAN_DIST_DIR)) << "everything else is the distribution's";
}

// The removal: the installed files go, the user's stay, and nothing of the
// registration is left in the user's folders.
TEST(InstallCommandLine, UninstallRemovesTheFilesAndTheRegistration) {
  const std::string root = OpenTempDir(), target = root + "/my orvan", home = root + "/home";
  Outcome r = RunInstaller({"--source", ORVAN_DIST_DIR, "--target", QString::fromStdString(target)},
                           UserEnvironment(home));
  ASSERT_EQ(r.status, 0) << r.err;
  std::ofstream(target + "/mine.ov1") << "my diagram";
  std::ofstream(target + "/ency.dat", std::ios::app) << "my refer entry";

  r = RunInstaller({"--uninstall", "--target", QString::fromStdString(target)}, UserEnvironment(home));
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.err.find("Removing " + target + "/orvan ...."), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("Orvanta removed from " + target + ".\nKept your changed ency.dat.\n"), std::string::npos)
      << r.err;
  Tree left = ReadTree(target);
  EXPECT_EQ(left.size(), 2u);
  EXPECT_TRUE(left.count("mine.ov1"));
  EXPECT_TRUE(left.count("ency.dat"));
  for (const auto& e : fs::recursive_directory_iterator(home)) {
    if (e.is_directory()) continue;
    const std::string file = e.path().string();
    EXPECT_EQ(file.find("orvanta"), std::string::npos) << file;
    EXPECT_EQ(ReadFile(file).find("orvanta"), std::string::npos) << file;
  }

  // Again: there is nothing to remove any more.
  r = RunInstaller({"--uninstall", "--target", QString::fromStdString(target)}, UserEnvironment(home));
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("Error: No Orvanta installation in " + target + " (no manifest.sha256)"), std::string::npos)
      << r.err;
  for (const QStringList& args : {QStringList{"--uninstall"},
                                  QStringList{"--uninstall", "--source", ORVAN_DIST_DIR, "--target", "/x"}}) {
    r = RunInstaller(args, UserEnvironment(home));
    EXPECT_EQ(r.status, 2) << args.join(' ').toStdString();
  }
}

// The attack of a planted link: TARGET/res swapped for a link to another
// folder and a line for a file there added to the manifest. Uninstall
// deletes nothing there and names what it skipped; install refuses the
// target before it writes anything.
TEST(InstallCommandLine, APlantedLinkedFolderIsNeverFollowed) {
  const std::string root = OpenTempDir(), target = root + "/orvan", victim = root + "/victim";
  Outcome r = RunInstaller({"--source", ORVAN_DIST_DIR, "--target", QString::fromStdString(target), "--no-desktop"},
                           UserEnvironment(root + "/home"));
  ASSERT_EQ(r.status, 0) << r.err;
  WriteTree(victim, {{"secret.txt", {"secret", 0644}}, {"logo.bmp", {"the victim's logo", 0644}}});
  fs::remove_all(target + "/res");
  fs::create_directory_symlink(victim, target + "/res");

  r = RunInstaller({"--source", ORVAN_DIST_DIR, "--target", QString::fromStdString(target), "--no-desktop"},
                   UserEnvironment(root + "/home"));
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("Error: Invalid Target Drive\n"), std::string::npos) << r.err;
  EXPECT_EQ(ReadFile(victim + "/logo.bmp"), "the victim's logo");

  std::ofstream(target + "/manifest.sha256", std::ios::app) << Sha256Hex("secret") << "  res/secret.txt\n";
  r = RunInstaller({"--uninstall", "--target", QString::fromStdString(target), "--no-desktop"},
                   UserEnvironment(root + "/home"));
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.err.find("Skipped res/secret.txt: res is a symbolic link.\n"), std::string::npos) << r.err;
  EXPECT_EQ(ReadTree(victim), (Tree{{"secret.txt", {"secret", 0644}}, {"logo.bmp", {"the victim's logo", 0644}}}));
}

// A target whose bytes are not UTF-8 is refused as it was given: nothing
// is made, neither under those bytes nor under a replacement of them.
TEST(InstallCommandLine, TargetThatIsNotUtf8IsRefused) {
  const std::string root = OpenTempDir();
  Outcome r = RunTool("/bin/sh",
                      {"-c", "exec \"$0\" --source \"$1\" --target \"$2/$(printf 'bad\\377\\376')\" --no-desktop",
                       ORVAN_INSTALLER_BINARY, ORVAN_DIST_DIR, QString::fromStdString(root)},
                      UserEnvironment(root + "/home"));
  EXPECT_EQ(r.status, 1) << r.err;
  EXPECT_NE(r.err.find("Error: Invalid Target Drive\n"), std::string::npos) << r.err;
  EXPECT_TRUE(fs::is_empty(root)) << "made: " << fs::directory_iterator(root)->path().string();
}

}  // namespace
}  // namespace orv::install
