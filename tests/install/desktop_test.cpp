// Registration with the desktop, read back by the freedesktop tools
// themselves: desktop-file-validate for the entries, GLib's gio for the
// MIME type, the default application and the command an entry starts.
#include <unistd.h>

#include <QFile>
#include <QProcessEnvironment>
#include <QXmlStreamReader>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <set>

#include "helpers.h"
#include "install/desktop.h"
#include "install/paths.h"

namespace orv::install {
namespace {

using namespace orv::install::test;
namespace fs = std::filesystem;

// The folders and environment of one test. The tests hand `xdg` to the functions they check and
// `env` to the tools they start, so both must name the same folders, or gio would look where
// nothing was registered. `env` is a copy for child processes: filling it leaves the test
// program's own environment as it was.
struct Desktop {
  std::string root, home, target;
  XdgDirs xdg;
  QProcessEnvironment env;
};

// A file of resources/ (the desktop files kept there), by its place in an
// installation.
std::string ReadSource(const std::string& file) {
  std::ifstream in(ORVAN_SOURCE_DIR "/resources/" + file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// An installed product in `target` under a fresh root, with a user home
// and its XDG folders there too. The "editor" writes the program that ran
// (its real path) and its arguments to ROOT/ran, one per line.
Desktop Installed(const std::string& targetName = "orvan") {
  Desktop d;
  d.root = OpenTempDir();
  d.home = d.root + "/home";
  d.target = d.root + "/" + targetName;
  d.xdg = {d.home + "/data", d.home + "/config"};
  Tree tree = {{"orvan", {"#!/bin/sh\nprintf '%s\\n' \"$(readlink -f \"$0\")\" \"$@\" > \"$RAN\"\n", 0755}},
               {"orvan.png", {Bytes(200, 9), 0644}}};
  // The desktop files, as the distribution folder has them.
  for (const char* file : {kEntrySource, kDirectorySource, kMenuSource, kMimeSource})
    tree[file] = {ReadSource(file), 0644};
  WriteTree(d.target, tree);
  fs::create_directories(d.home);
  d.env = QProcessEnvironment::systemEnvironment();
  d.env.insert("HOME", QString::fromStdString(d.home));
  d.env.insert("XDG_DATA_HOME", QString::fromStdString(d.xdg.dataHome));
  d.env.insert("XDG_CONFIG_HOME", QString::fromStdString(d.xdg.configHome));
  d.env.insert("XDG_DATA_DIRS", QString::fromStdString(d.xdg.dataHome));
  d.env.insert("RAN", QString::fromStdString(d.root + "/ran"));
  for (const char* var : {"DISPLAY", "WAYLAND_DISPLAY", "DBUS_SESSION_BUS_ADDRESS", "XDG_CURRENT_DESKTOP",
                          "DESKTOP_SESSION", "KDE_FULL_SESSION", "GNOME_DESKTOP_SESSION_ID", "XDG_CONFIG_DIRS"})
    d.env.remove(var);
  return d;
}

// Gives the bytes unchanged. A file that cannot be opened reads as an empty string, which the wait
// for ROOT/ran relies on: not there yet and still empty look the same.
std::string Read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Paths of everything below `root` that is not a directory, as full paths beginning with `root`. A
// link to a file is listed under its own path; a link to a directory is neither listed nor
// entered. `root` must exist, or the iterator throws.
std::set<std::string> FilesUnder(const std::string& root) {
  std::set<std::string> out;
  for (const auto& e : fs::recursive_directory_iterator(root))
    if (!e.is_directory()) out.insert(e.path().string());
  return out;
}

TEST(InstallDesktop, EntriesPassDesktopFileValidate) {
  Desktop d = Installed();
  std::string error;
  ASSERT_TRUE(RegisterDesktop(d.target, d.xdg, &error)) << error;
  const DesktopFiles files = DesktopFilesIn(d.xdg);
  for (const std::string& entry : {files.desktopEntry, files.directoryEntry}) {
    Outcome v = RunTool("desktop-file-validate", {QString::fromStdString(entry)});
    // The exit status decides whether an entry is valid; the search for "error" backs it up.
    // Warnings and hints in the output do not fail the test.
    EXPECT_EQ(v.status, 0) << entry << "\n" << v.out << v.err;
    EXPECT_EQ(v.out.find("error"), std::string::npos) << v.out;
  }
  const std::string entry = Read(files.desktopEntry);
  // A plain path needs no quotes.
  EXPECT_NE(entry.find("\nExec=" + d.target + "/orvan %f\n"), std::string::npos) << entry;
  // The line breaks on both sides make each search match a whole line, so "\nExec=" cannot be
  // found inside the TryExec line. TryExec takes the bare path, without the %f of Exec.
  EXPECT_NE(entry.find("\nTryExec=" + d.target + "/orvan\n"), std::string::npos) << entry;
  // A theme name, not a path: the desktop looks it up in the icon theme, where the copies compared
  // below lie.
  EXPECT_NE(entry.find("\nIcon=orvanta\n"), std::string::npos) << entry;
  // No line break at the end here, so further keywords may follow these two.
  EXPECT_NE(entry.find("\nKeywords=diagram;flowchart;"), std::string::npos) << entry;
  EXPECT_NE(entry.find("\nStartupWMClass=orvan\n"), std::string::npos) << entry;
  EXPECT_NE(entry.find("\nMimeType=application/x-orvanta-diagram;\n"), std::string::npos) << entry;
  // The icon in the user's hicolor theme, for the program and for its files.
  const std::string icon = Read(d.target + "/orvan.png");
  EXPECT_EQ(Read(files.appIcon), icon);
  EXPECT_EQ(Read(files.mimeIcon), icon);
}

TEST(InstallDesktop, WritesOnlyIntoTheUsersFolders) {
  Desktop d = Installed();
  const auto before = FilesUnder(d.root);
  std::string error;
  ASSERT_TRUE(RegisterDesktop(d.target, d.xdg, &error)) << error;
  for (const std::string& file : FilesUnder(d.root)) {
    // Files that were there before are skipped, so this loop judges new paths only. The slash
    // after each folder keeps a neighbour such as "data2" from passing as "data".
    if (before.count(file)) continue;
    EXPECT_TRUE(file.starts_with(d.xdg.dataHome + "/") || file.starts_with(d.xdg.configHome + "/")) << file;
  }
  // The first nine bytes are the script's opening line, which shows that the registration did not
  // overwrite the program.
  EXPECT_EQ(Read(d.target + "/orvan").substr(0, 9), "#!/bin/sh");
}

TEST(InstallDesktop, MenuGroupHoldsTheEditorsEntry) {
  Desktop d = Installed();
  std::string error;
  ASSERT_TRUE(RegisterDesktop(d.target, d.xdg, &error)) << error;
  QFile menu(QString::fromStdString(DesktopFilesIn(d.xdg).menu));
  ASSERT_TRUE(menu.open(QIODevice::ReadOnly));
  EXPECT_EQ(menu.fileName().toStdString(), d.xdg.configHome + "/menus/applications-merged/orvanta.menu");
  // Element paths with their texts, in document order.
  QXmlStreamReader xml(&menu);
  // `path` is a stack of the open elements: a start tag pushes its name and an end tag pops it, so
  // a text is always recorded under the elements around it. "Orvanta" inside Menu, Menu and Name
  // becomes "/Menu/Menu/Name=Orvanta". Elements without text leave no record, and blanks used for
  // indenting are dropped.
  std::vector<std::string> path, seen;
  while (!xml.atEnd()) {
    xml.readNext();
    if (xml.isStartElement()) path.push_back(xml.name().toString().toStdString());
    if (xml.isEndElement()) path.pop_back();
    if (xml.isCharacters() && !xml.isWhitespace()) {
      std::string p;
      for (const auto& n : path) p += "/" + n;
      seen.push_back(p + "=" + xml.text().toString().toStdString());
    }
  }
  // The reader is also at its end after a syntax error, so leaving the loop does not yet mean that
  // the whole file was read.
  ASSERT_FALSE(xml.hasError()) << xml.errorString().toStdString();
  // Comparing the whole list checks the order too, and that no other text stands in the file.
  EXPECT_EQ(seen, (std::vector<std::string>{"/Menu/Name=Applications", "/Menu/Menu/Name=Orvanta",
                                            "/Menu/Menu/Directory=orvanta.directory",
                                            "/Menu/Menu/Include/Filename=orvanta.desktop"}));
  const std::string directory = Read(DesktopFilesIn(d.xdg).directoryEntry);
  EXPECT_NE(directory.find("\nType=Directory\n"), std::string::npos);
  EXPECT_NE(directory.find("\nName=Orvanta\n"), std::string::npos);
  EXPECT_EQ(directory.find("NoDisplay"), std::string::npos) << "the group is shown";
}

TEST(InstallDesktop, MimeTypeMapsDiagramFilesToTheEditor) {
  Desktop d = Installed();
  std::string error;
  ASSERT_TRUE(RegisterDesktop(d.target, d.xdg, &error)) << error;

  QFile package(QString::fromStdString(DesktopFilesIn(d.xdg).mimePackage));
  ASSERT_TRUE(package.open(QIODevice::ReadOnly));
  QXmlStreamReader xml(&package);
  std::string type, glob;
  while (!xml.atEnd()) {
    // Both values sit in attributes of start tags, so other tokens are passed over. If an element
    // occurred twice, the last one would count.
    if (xml.readNext() != QXmlStreamReader::StartElement) continue;
    if (xml.name() == u"mime-type") type = xml.attributes().value("type").toString().toStdString();
    if (xml.name() == u"glob") glob = xml.attributes().value("pattern").toString().toStdString();
  }
  ASSERT_FALSE(xml.hasError()) << xml.errorString().toStdString();
  EXPECT_EQ(type, "application/x-orvanta-diagram");
  EXPECT_EQ(glob, "*.ov1");

  // The database update-mime-database built, and the cache of
  // update-desktop-database, as GLib reads them.
  WriteTree(d.root + "/docs", {{"flow.ov1", {"ORVAN diagram", 0644}}});
  Outcome info = RunTool("gio", {"info", "-a", "standard::content-type", QString::fromStdString(d.root + "/docs/flow.ov1")}, d.env);
  EXPECT_NE(info.out.find("standard::content-type: application/x-orvanta-diagram"), std::string::npos)
      << info.out << info.err;
  Outcome app = RunTool("gio", {"mime", "application/x-orvanta-diagram"}, d.env);
  // Only the first line names the default; the lines after it list the associated programs, where
  // the editor could stand without being the default. The two checks below leave the middle open,
  // since gio puts the type in quotes there.
  const std::string firstLine = app.out.substr(0, app.out.find('\n'));
  EXPECT_TRUE(firstLine.starts_with("Default application for ")) << app.out << app.err;
  EXPECT_TRUE(firstLine.ends_with(": orvanta.desktop")) << app.out << app.err;
}

// Whatever the target's name, the entry starts exactly the installed
// program with the diagram file, as a desktop launcher reads it (GLib's
// gio) and as xdg-open does without a desktop environment, which splits
// the Exec line at blanks: a program path with reserved characters is
// named through the launcher link.
TEST(InstallDesktop, EntryStartsTheInstalledProgramWhateverTheTargetsName) {
  // Each name holds characters with a meaning to the entry format, the shell or both. "$HOME" is
  // set in the environment, so a stray expansion would change the path, and "%" introduces a field
  // code in Exec.
  const char* names[] = {"orvan",         "with space",       "100% done",         "dollar $HOME",
                         "quote \" and `tick`", "back\\slash", "it's (1) & ;|<>*?#~", "\u00fcn\u00efc\u00f8d\u00e9 \u2713"};
  for (const char* name : names) {
    SCOPED_TRACE(name);
    Desktop d = Installed(name);
    std::string error;
    ASSERT_TRUE(RegisterDesktop(d.target, d.xdg, &error)) << error;
    const QString entry = QString::fromStdString(DesktopFilesIn(d.xdg).desktopEntry);
    Outcome v = RunTool("desktop-file-validate", {entry});
    EXPECT_EQ(v.status, 0) << v.out << v.err;
    // The blank in the file name shows whether the diagram arrives as one argument: split, it
    // would fill two lines of ROOT/ran.
    const std::string diagram = d.root + "/my flow.ov1";
    WriteTree(d.root, {{"my flow.ov1", {"ORVAN diagram", 0644}}});
    auto ran = [&] {
      std::string text;
      // The launcher may return before the program has written its file, so this looks every 50
      // ms, at most 100 times, about 5 seconds in all. After that it gives back an empty text and
      // the comparison fails.
      for (int i = 0; i < 100 && (text = Read(d.root + "/ran")).empty(); ++i) ::usleep(50000);
      // The file must go before the next start, or the xdg-open check could read what the gio
      // start had left. Removing a file that is not there does no harm.
      fs::remove(d.root + "/ran");
      return text;
    };
    Outcome launch = RunTool("gio", {"launch", entry, QString::fromStdString(diagram)}, d.env);
    ASSERT_EQ(launch.status, 0) << launch.out << launch.err;
    EXPECT_EQ(ran(), d.target + "/orvan\n" + diagram + "\n");

    // xdg-open in its generic mode: a display, but no desktop environment.
    QProcessEnvironment generic = d.env;
    generic.insert("DISPLAY", ":99");
    Outcome open = RunTool("xdg-open", {QString::fromStdString(diagram)}, generic);
    EXPECT_EQ(open.status, 0) << open.out << open.err;
    EXPECT_EQ(ran(), d.target + "/orvan\n" + diagram + "\n");
  }
}

// The Exec value quotes the program only where a reserved character needs
// it, and writes "%" as "%%" in any case.
TEST(InstallDesktop, ExecLineQuotesAndEscapesAsTheEntryFormatSays) {
  // Two layers of escaping add up. Inside quotes a backslash goes before `"`, `$`, a backtick and
  // a backslash; then the entry's string format doubles every backslash. So `$` becomes `\$` and
  // then `\\$`, while a single backslash ends up as four. An apostrophe or a blank calls for the
  // quotes but gets no backslash, and "100%" alone gets no quotes, just the doubled "%".
  const std::pair<const char*, const char*> cases[] = {
      {"/opt/orvan/orvan", "/opt/orvan/orvan %f"},
      {"/opt/100%/orvan", "/opt/100%%/orvan %f"},
      {"/opt/\u00f8rvan/orvan", "/opt/\u00f8rvan/orvan %f"},
      {"/opt/100% orvan/orvan", "\"/opt/100%% orvan/orvan\" %f"},
      {"/opt/a\"b/orvan", "\"/opt/a\\\\\"b/orvan\" %f"},
      {"/a\\b$c/orvan", "\"/a\\\\\\\\b\\\\$c/orvan\" %f"},
      {"/opt/it's/orvan", "\"/opt/it's/orvan\" %f"},
      {"/opt/`x`/orvan", "\"/opt/\\\\`x\\\\`/orvan\" %f"},
  };
  for (const auto& [program, exec] : cases) EXPECT_EQ(ExecLine(program), exec) << program;
}

// The default application goes into mimeapps.list beside the user's other
// lines, which stay as they were; the removal takes out only its own.
TEST(InstallDesktop, DefaultApplicationJoinsTheUsersMimeAppsList) {
  Desktop d = Installed();
  const std::string list = d.xdg.configHome + "/mimeapps.list";
  const std::string before =
      "[Added Associations]\n"
      "text/plain=gedit.desktop;\n"
      "\n"
      "[Default Applications]\n"
      "text/plain=gedit.desktop;\n"
      "application/x-orvanta-diagram=other.desktop;\n";
  WriteTree(d.xdg.configHome, {{"mimeapps.list", {before, 0644}}});
  std::string error;
  ASSERT_TRUE(RegisterDesktop(d.target, d.xdg, &error)) << error;
  // The editor goes in front of the user's earlier choice, because the first name in the list is
  // preferred. "other.desktop" stays behind it, and that lets the removal below restore the file
  // byte for byte.
  EXPECT_EQ(Read(list),
            "[Added Associations]\n"
            "text/plain=gedit.desktop;\n"
            "\n"
            "[Default Applications]\n"
            "text/plain=gedit.desktop;\n"
            "application/x-orvanta-diagram=orvanta.desktop;other.desktop;\n");
  ASSERT_TRUE(UnregisterDesktop(d.target, d.xdg, &error)) << error;
  EXPECT_EQ(Read(list), before);

  // A list without the group gets it.
  fs::remove(list);
  ASSERT_TRUE(RegisterDesktop(d.target, d.xdg, &error)) << error;
  EXPECT_EQ(Read(list), "[Default Applications]\napplication/x-orvanta-diagram=orvanta.desktop;\n");
}

// Removing the registration takes away every file it wrote, and the
// caches no longer name the editor; the registration of another
// installation is left alone.
TEST(InstallDesktop, UnregisterLeavesNoTraceOrAnotherInstallationsEntry) {
  // A name with a blank, so that the launcher link is among the things to be removed.
  Desktop d = Installed("with space");
  std::string error;
  ASSERT_TRUE(RegisterDesktop(d.target, d.xdg, &error)) << error;
  bool other = true;
  // Another target's registration is not a failure: the call succeeds, reports it through `other`
  // and touches nothing.
  ASSERT_TRUE(UnregisterDesktop(d.root + "/elsewhere", d.xdg, &error, &other)) << error;
  EXPECT_TRUE(other);
  EXPECT_TRUE(fs::exists(DesktopFilesIn(d.xdg).desktopEntry));

  ASSERT_TRUE(UnregisterDesktop(d.target, d.xdg, &error, &other)) << error;
  EXPECT_FALSE(other);
  // What remains are files such as the rebuilt caches, so their contents are searched as well as
  // their names. The paths are full ones, so the temporary root must not contain the word itself.
  for (const std::string& file : FilesUnder(d.home)) {
    EXPECT_EQ(file.find("orvanta"), std::string::npos) << file;
    EXPECT_EQ(Read(file).find("orvanta"), std::string::npos) << file;
  }
  EXPECT_FALSE(fs::exists(d.xdg.dataHome + "/orvanta"));
  Outcome app = RunTool("gio", {"mime", "application/x-orvanta-diagram"}, d.env);
  EXPECT_EQ(app.out.find("orvanta.desktop"), std::string::npos) << app.out;
}

TEST(InstallDesktop, FoldersComeFromTheEnvironmentAndIgnoreRelativePaths) {
  // A null pointer means that the variable is unset, an empty string that it is set but empty;
  // both have to lead to the default below HOME.
  struct Case {
    const char *home, *data, *config;
    std::string wantData, wantConfig;
  };
  // A relative path is ignored like an empty one, and extra slashes are dropped: "/d//x/" gives
  // "/d/x", and "/h/" gives "/h/.config" with a single slash.
  const Case cases[] = {
      {"/h", nullptr, nullptr, "/h/.local/share", "/h/.config"},
      {"/h", "/d", "/c", "/d", "/c"},
      {"/h", "rel/d", "", "/h/.local/share", "/h/.config"},
      {"/h/", "/d//x/", nullptr, "/d/x", "/h/.config"},
  };
  const QByteArray saved[] = {qgetenv("HOME"), qgetenv("XDG_DATA_HOME"), qgetenv("XDG_CONFIG_HOME")};
  // qgetenv gives an empty value both for an unset variable and for an empty one, so whether it
  // was set is kept separately for restoring it.
  const bool had[] = {qEnvironmentVariableIsSet("HOME"), qEnvironmentVariableIsSet("XDG_DATA_HOME"),
                      qEnvironmentVariableIsSet("XDG_CONFIG_HOME")};
  auto set = [](const char* name, const char* value) {
    if (value) qputenv(name, value);
    else qunsetenv(name);
  };
  for (const Case& c : cases) {
    set("HOME", c.home);
    set("XDG_DATA_HOME", c.data);
    set("XDG_CONFIG_HOME", c.config);
    XdgDirs dirs;
    std::string error;
    ASSERT_TRUE(XdgDirsFromEnvironment(&dirs, &error)) << error;
    EXPECT_EQ(dirs.dataHome, c.wantData);
    EXPECT_EQ(dirs.configHome, c.wantConfig);
  }
  set("HOME", nullptr);
  set("XDG_DATA_HOME", nullptr);
  // XDG_CONFIG_HOME is still unset from the last case, so neither HOME nor a folder of its own is
  // left to build a path from, and the call must fail.
  XdgDirs dirs;
  std::string error;
  EXPECT_FALSE(XdgDirsFromEnvironment(&dirs, &error));
  const char* names[] = {"HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME"};
  // The variables belong to the whole process, and tests that run later read them. `names` has to
  // keep the order of `saved` and `had`.
  for (int i = 0; i < 3; ++i) set(names[i], had[i] ? saved[i].constData() : nullptr);
}

TEST(InstallDesktop, MissingIconIsReportedAndNothingIsWritten) {
  Desktop d = Installed();
  fs::remove(d.target + "/orvan.png");
  std::string error;
  EXPECT_FALSE(RegisterDesktop(d.target, d.xdg, &error));
  EXPECT_EQ(error, "cannot read " + d.target + "/orvan.png");
  // Installed() does not create this folder, so its absence shows that the icon is read before
  // anything is written.
  EXPECT_FALSE(fs::exists(d.home + "/data"));
}

// The entries, menu and MIME type come from the installation's desktop
// folder: one that is missing is named, and nothing is written.
TEST(InstallDesktop, MissingDesktopFileIsReportedAndNothingIsWritten) {
  for (const char* file : {kEntrySource, kDirectorySource, kMenuSource, kMimeSource}) {
    Desktop d = Installed();
    fs::remove(d.target + "/" + file);
    std::string error;
    EXPECT_FALSE(RegisterDesktop(d.target, d.xdg, &error)) << file;
    EXPECT_EQ(error, "cannot read " + d.target + "/" + file);
    EXPECT_FALSE(fs::exists(d.home + "/data")) << file;
  }
}

// The registered entry is the one kept in resources/ (the package's), with
// the installed program in its Exec and TryExec lines and every other line
// as it is there.
TEST(InstallDesktop, EntryIsThePackagesEntryNamingTheInstalledProgram) {
  Desktop d = Installed();
  std::string error;
  ASSERT_TRUE(RegisterDesktop(d.target, d.xdg, &error)) << error;
  std::string want = ReadSource(kEntrySource);
  ASSERT_NE(want.find("\nExec=orvan %f\n"), std::string::npos) << want;
  ASSERT_NE(want.find("\nTryExec=orvan\n"), std::string::npos) << want;
  want.replace(want.find("\nExec=orvan %f\n"), 15, "\nExec=" + d.target + "/orvan %f\n");
  want.replace(want.find("\nTryExec=orvan\n"), 15, "\nTryExec=" + d.target + "/orvan\n");
  EXPECT_EQ(Read(DesktopFilesIn(d.xdg).desktopEntry), want);
  EXPECT_EQ(Read(DesktopFilesIn(d.xdg).mimePackage), ReadSource(kMimeSource));
}

}  // namespace
}  // namespace orv::install
