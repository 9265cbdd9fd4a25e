/*
 * Puts the installed editor into the user's desktop and takes it out again. DesktopFilesIn derives
 * each destination from the data and configuration folders, and both RegisterDesktop and
 * UnregisterDesktop take their paths from it, so what one writes the other finds. Registration
 * reads its required sources before the first write, settles which path the entry starts, writes
 * the files and then refreshes the caches. Removal first compares the TryExec line of the entry
 * with its own target, so that line is the mark of ownership between the two. Failures travel up
 * as false with a reason in `error`, and the first one ends the work.
 */
#include "install/desktop.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <vector>

#include "install/paths.h"
#include "platform/safefile.h"

namespace orv::install {

namespace {

// Unset, empty and relative values all give an empty string, which the caller reads as "not
// given". An empty value needs no check of its own, as its first character is the terminating zero
// and not a slash.
std::string AbsoluteEnv(const char* name) {
  const char* value = std::getenv(name);
  if (!value || value[0] != '/') return {};
  return TidyPath(value);
}

// A value of type string in a desktop entry: backslash and the control
// characters it names are escaped.
std::string EscapeString(const std::string& text) {
  // One pass over the input, so the backslashes added here are not escaped again. A path a\b
  // becomes a\\b.
  std::string out;
  for (char c : text) {
    switch (c) {
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\t': out += "\\t"; break;
      case '\r': out += "\\r"; break;
      default: out += c; break;
    }
  }
  return out;
}

// The reverse of EscapeString, for reading an entry back.
std::string UnescapeString(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // A backslash at the very end has no character to name and is kept as it is.
    if (text[i] != '\\' || i + 1 == text.size()) {
      out += text[i];
      continue;
    }
    switch (text[++i]) {
      case 'n': out += '\n'; break;
      case 't': out += '\t'; break;
      case 'r': out += '\r'; break;
      case 's': out += ' '; break;
      default: out += text[i]; break;
    }
  }
  return out;
}

// The entry of the installation's desktop/ folder (the one the package
// installs, which starts `orvan` from the PATH) with its Exec and TryExec
// lines naming the installed program: `exec` is what the entry starts (the
// installed program, or the launcher link to it), TryExec the program itself.
std::string EntryForInstallation(const std::string& entry, const std::string& target, const std::string& exec) {
  const std::string program = JoinPath(target, kEditorName);
  std::string out;
  // True while the lines belong to the main group. Exec lines of other groups in the same entry
  // pass through unchanged.
  bool main = false;
  std::size_t pos = 0;
  while (pos < entry.size()) {
    std::size_t end = entry.find('\n', pos);
    if (end == std::string::npos) end = entry.size();
    std::string line = entry.substr(pos, end - pos);
    pos = end + 1;
    // Each header line sets the flag anew, so it falls back to false when the main group ends.
    if (!line.empty() && line.front() == '[') main = line == "[Desktop Entry]";
    if (main && line.rfind("Exec=", 0) == 0) line = "Exec=" + ExecLine(exec);
    // The program itself and not the link, because UnregisterDesktop compares this value with its
    // target. It is a plain string value: no quoting, no doubled "%" and no file argument, unlike
    // Exec.
    if (main && line.rfind("TryExec=", 0) == 0) line = "TryExec=" + EscapeString(program);
    out += line + "\n";
  }
  return out;
}

// Missing parent folders are made first, since a new user account may lack them. The reason names
// the step that failed, the folder or the file.
bool WriteInto(const std::string& path, std::string_view bytes, std::string* error) {
  const QString dir = QFileInfo(QString::fromStdString(path)).path();
  if (!QDir().mkpath(dir)) {
    if (error) *error = "cannot create " + dir.toStdString();
    return false;
  }
  std::string why;
  if (!WriteFileAtomically(path, bytes, &why)) {
    if (error) *error = "cannot write " + path + ": " + why;
    return false;
  }
  return true;
}

// Runs a cache tool, when it is installed, with a fixed argument list (no
// shell). False with the reason when it ran and failed.
bool RunTool(const char* name, const QStringList& args, std::string* error) {
  const QString program = QStandardPaths::findExecutable(QString::fromLatin1(name));
  // A missing tool counts as success: the files are in place and there is no cache program to run
  // on them.
  if (program.isEmpty()) return true;
  QProcess p;
  // Error output is merged into standard output, so that readAll below finds the tool's message
  // for the reason.
  p.setProcessChannelMode(QProcess::MergedChannels);
  p.start(program, args);
  // Up to a minute, blocking the caller. A program that cannot be started also ends here. After
  // the kill a short second wait lets the process end before its QProcess object goes.
  if (!p.waitForFinished(60000)) {
    p.kill();
    p.waitForFinished(1000);
    if (error) *error = std::string(name) + " did not finish";
    return false;
  }
  // A crash is checked apart from the exit code, which has a meaning only after a normal exit.
  if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
    if (error) *error = std::string(name) + " failed: " + p.readAll().trimmed().toStdString();
    return false;
  }
  return true;
}

// Lines of a key file (mimeapps.list), without their line ends.
std::vector<std::string> SplitLines(const std::string& text) {
  // A newline at the end gives no extra empty line: "a\nb\n" and "a\nb" both give two lines. Empty
  // lines in between are kept.
  std::vector<std::string> lines;
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t end = text.find('\n', pos);
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(pos, end - pos));
    pos = end + 1;
  }
  return lines;
}

// Each line gets a newline, the last one included, so a text that lacked the final newline gains
// it on the way through SplitLines and JoinLines.
std::string JoinLines(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& l : lines) out += l + "\n";
  return out;
}

std::string Trimmed(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return std::string(s);
}

// The line of `key` in group `group`, or -1; `groupLine` gets the group's
// header line (-1 when there is none).
int FindKey(const std::vector<std::string>& lines, const std::string& group, const std::string& key,
            int* groupLine) {
  *groupLine = -1;
  // Comparison is on trimmed lines, but the index returned is that of the untouched line, which
  // callers replace or erase. Only the first group of that name is searched.
  for (int i = 0; i < static_cast<int>(lines.size()); ++i) {
    const std::string line = Trimmed(lines[static_cast<std::size_t>(i)]);
    if (!line.empty() && line.front() == '[') {
      if (*groupLine >= 0) return -1;  // the group ended
      if (line == "[" + group + "]") *groupLine = i;
      continue;
    }
    if (*groupLine < 0) continue;
    const std::size_t eq = line.find('=');
    // The whole name before the first "=" must match, blanks around it aside. A line commented out
    // with "#" therefore does not count as the key.
    if (eq != std::string::npos && Trimmed(std::string_view(line).substr(0, eq)) == key) return i;
  }
  return -1;
}

// The ids of a list value ("a.desktop;b.desktop;").
std::vector<std::string> SplitIds(std::string_view value) {
  std::vector<std::string> ids;
  std::size_t pos = 0;
  while (pos < value.size()) {
    std::size_t end = value.find(';', pos);
    if (end == std::string_view::npos) end = value.size();
    std::string id = Trimmed(value.substr(pos, end - pos));
    // Empty parts are dropped, so "a.desktop;;b.desktop;" gives two ids and a closing semicolon
    // adds none.
    if (!id.empty()) ids.push_back(id);
    pos = end + 1;
  }
  return ids;
}

// Everything after the first "=". Callers pass lines that FindKey matched, which hold one.
std::string ValueOf(const std::string& line) { return Trimmed(std::string_view(line).substr(line.find('=') + 1)); }

constexpr const char* kDefaultGroup = "Default Applications";

// mimeapps.list with `id` first among the defaults of `mime`; every other
// line as it was.
std::string WithDefault(const std::string& text, const std::string& mime, const std::string& id) {
  std::vector<std::string> lines = SplitLines(text);
  int group = -1;
  const int at = FindKey(lines, kDefaultGroup, mime, &group);
  // The new id leads and the others follow in their old order. With b.desktop as `id`,
  // "a.desktop;b.desktop;" becomes "b.desktop;a.desktop;", and a second call changes nothing more,
  // so registering again adds no duplicates.
  std::string value = id + ";";
  if (at >= 0) {
    for (const std::string& other : SplitIds(ValueOf(lines[static_cast<std::size_t>(at)])))
      if (other != id) value += other + ";";
    lines[static_cast<std::size_t>(at)] = mime + "=" + value;
  } else if (group >= 0) {
    // Directly below the header, where the line is sure to belong to this group whatever follows
    // it.
    lines.insert(lines.begin() + group + 1, mime + "=" + value);
  } else {
    // A blank line sets the new group off from the text before it. An empty file, or one that
    // already ends in a blank line, gets none.
    if (!lines.empty() && !Trimmed(lines.back()).empty()) lines.push_back("");
    lines.push_back(std::string("[") + kDefaultGroup + "]");
    lines.push_back(mime + "=" + value);
  }
  return JoinLines(lines);
}

// mimeapps.list without `id` among the defaults of `mime`.
std::string WithoutDefault(const std::string& text, const std::string& mime, const std::string& id) {
  std::vector<std::string> lines = SplitLines(text);
  int group = -1;
  const int at = FindKey(lines, kDefaultGroup, mime, &group);
  // The very same text comes back, by which UnregisterDesktop sees that there is nothing to write.
  if (at < 0) return text;
  std::string value;
  for (const std::string& other : SplitIds(ValueOf(lines[static_cast<std::size_t>(at)])))
    if (other != id) value += other + ";";
  // A key without ids goes as a whole line. The group header stays, even when the group is then
  // empty.
  if (value.empty()) lines.erase(lines.begin() + at);
  else lines[static_cast<std::size_t>(at)] = mime + "=" + value;
  return JoinLines(lines);
}

// A file that does not exist reads as empty text. Registration can so start a new mimeapps.list,
// and removal takes a missing entry as no entry.
std::string ReadText(const std::string& path) {
  QFile f(QString::fromStdString(path));
  if (!f.open(QIODevice::ReadOnly)) return {};
  return f.readAll().toStdString();
}

// Removes a file; a file that is not there is no failure.
bool Remove(const std::string& path, std::string* error) {
  // For a symbolic link this removes the link and leaves the program it points to.
  if (::unlink(path.c_str()) == 0 || errno == ENOENT) return true;
  if (error) *error = "cannot remove " + path + ": " + std::strerror(errno);
  return false;
}

// The program named by the TryExec line of an entry's text, or empty.
std::string TryExecOf(const std::string& entry) {
  // The first such line counts, in whatever group it stands. Undoing the string escapes gives back
  // the path that EntryForInstallation put in, ready for comparison.
  for (const std::string& line : SplitLines(entry))
    if (line.rfind("TryExec=", 0) == 0) return UnescapeString(std::string_view(line).substr(8));
  return {};
}

}  // namespace

bool XdgDirsFromEnvironment(XdgDirs* dirs, std::string* error) {
  const std::string home = AbsoluteEnv("HOME");
  dirs->dataHome = AbsoluteEnv("XDG_DATA_HOME");
  dirs->configHome = AbsoluteEnv("XDG_CONFIG_HOME");
  // $HOME only fills in for a folder that its own variable did not give, so with both variables
  // set it may be missing.
  if (dirs->dataHome.empty() && !home.empty()) dirs->dataHome = JoinPath(home, ".local/share");
  if (dirs->configHome.empty() && !home.empty()) dirs->configHome = JoinPath(home, ".config");
  if (dirs->dataHome.empty() || dirs->configHome.empty()) {
    if (error) *error = "no home directory";
    return false;
  }
  return true;
}

DesktopFiles DesktopFilesIn(const XdgDirs& dirs) {
  const std::string& data = dirs.dataHome;
  const std::string hicolor = JoinPath(data, "icons/hicolor");
  // The name for the file type's icon is kMimeType with its slash turned into a dash, as icon
  // themes expect. The two must change together.
  const std::string app = std::string(kIconTheme), mime = "application-x-orvanta-diagram";
  // The values go to the members in their declared order, so this list must follow the struct in
  // the header. The empty braces are the icon list, filled below.
  DesktopFiles files{
      JoinPath(data, "applications/" + std::string(kDesktopId)),
      JoinPath(data, "desktop-directories/orvanta.directory"),
      JoinPath(dirs.configHome, "menus/applications-merged/orvanta.menu"),
      JoinPath(data, "mime/packages/orvanta.xml"),
      JoinPath(dirs.configHome, "mimeapps.list"),
      JoinPath(hicolor, "32x32/apps/" + app + ".png"),
      JoinPath(hicolor, "32x32/mimetypes/" + mime + ".png"),
      {},
      JoinPath(data, "orvanta/bin/" + std::string(kEditorName)),
  };
  // For 48 this pairs icons/orvanta-48.png with 48x48/apps/orvanta.png, and likewise for the
  // diagram icon. The 32 pixel size is not here, as it has members of its own.
  for (int size : {48, 64, 128, 256}) {
    const std::string dir = JoinPath(hicolor, std::to_string(size) + "x" + std::to_string(size));
    files.icons.push_back({"icons/orvanta-" + std::to_string(size) + ".png", JoinPath(dir, "apps/" + app + ".png")});
    files.icons.push_back({"icons/orvanta-diagram-" + std::to_string(size) + ".png",
                           JoinPath(dir, "mimetypes/" + mime + ".png")});
  }
  files.icons.push_back({"icons/orvanta.svg", JoinPath(hicolor, "scalable/apps/" + app + ".svg")});
  files.icons.push_back({"icons/orvanta-diagram.svg", JoinPath(hicolor, "scalable/mimetypes/" + mime + ".svg")});
  return files;
}

bool IsPlainProgramPath(const std::string& path) {
  for (char c : path) {
    // The cast keeps the bytes of UTF-8 letters, negative where char is signed, from passing as
    // control characters. The limit includes the blank, 0x20.
    if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7F) return false;
    // Stricter than the quoting test in ExecLine: "%", brackets and "=" are refused too, though
    // ExecLine can write them without quotes.
    if (std::string_view("\"'\\><~|&;$*?#()`%[]=").find(c) != std::string_view::npos) return false;
  }
  return !path.empty();
}

std::string ExecLine(const std::string& program) {
  // Reserved characters: the argument goes in double quotes, inside which
  // ", `, $ and \ take a backslash. A literal "%" is "%%" in any case.
  bool reserved = false;
  // One reserved character anywhere puts the whole argument in quotes. "/opt/my app/x" becomes
  // "/opt/my app/x" in double quotes followed by %f, while /opt/a%b/x becomes /opt/a%%b/x %f
  // without any.
  for (char c : program)
    if (std::string_view(" \t\n\"'\\><~|&;$*?#()`").find(c) != std::string_view::npos) reserved = true;
  std::string arg = reserved ? "\"" : "";
  for (char c : program) {
    // With the string escapes added at the end, a "$" in the path reaches the file with two
    // backslashes before it: one for the quoting, doubled by EscapeString.
    if (reserved && (c == '"' || c == '`' || c == '$' || c == '\\')) arg += '\\';
    if (c == '%') arg += '%';
    arg += c;
  }
  if (reserved) arg += '"';
  // The string escapes apply on top of the quoting.
  return EscapeString(arg) + " %f";
}

bool RegisterDesktop(const std::string& target, const XdgDirs& dirs, std::string* error) {
  const DesktopFiles files = DesktopFilesIn(dirs);
  auto read = [&](const std::string& rel, QByteArray* bytes) {
    QFile f(QString::fromStdString(JoinPath(target, rel)));
    if (!f.open(QIODevice::ReadOnly)) return false;
    *bytes = f.readAll();
    return true;
  };
  // The view does not own the bytes, so the array must outlive the call it is passed to, as the
  // local arrays here do.
  auto view = [](const QByteArray& b) { return std::string_view(b.constData(), static_cast<std::size_t>(b.size())); };
  QByteArray icon;
  if (!read(kIconName, &icon)) {
    if (error) *error = "cannot read " + JoinPath(target, kIconName);
    return false;
  }
  // The entries, the menu and the MIME type as the installation holds them.
  QByteArray entry, directory, menu, mime;
  // All four are read before anything is written, so an incomplete installation leaves the user's
  // folders untouched.
  for (auto [rel, bytes] : {std::pair{kEntrySource, &entry}, std::pair{kDirectorySource, &directory},
                            std::pair{kMenuSource, &menu}, std::pair{kMimeSource, &mime}}) {
    if (!read(rel, bytes)) {
      if (error) *error = "cannot read " + JoinPath(target, rel);
      return false;
    }
  }
  // One bitmap serves at this size for both the program and its diagram files.
  if (!WriteInto(files.appIcon, view(icon), error) || !WriteInto(files.mimeIcon, view(icon), error)) return false;
  for (const IconCopy& c : files.icons) {
    QByteArray bytes;
    // These icons are optional: one that the installation lacks is skipped, but one that is there
    // and cannot be written ends the registration.
    if (read(c.source, &bytes) && !WriteInto(c.dest, view(bytes), error)) return false;
  }

  // The entry starts the program by its own path when launchers can read
  // it there, else through a link in a plain place.
  const std::string program = JoinPath(TidyPath(target), kEditorName);
  std::string exec = program;
  if (IsPlainProgramPath(program)) {
    struct stat st {};
    // A link from an earlier registration is no longer needed when the path is plain. lstat looks
    // at the link itself, even a dangling one, and anything there that is not a link stays.
    if (::lstat(files.launcher.c_str(), &st) == 0 && S_ISLNK(st.st_mode) && !Remove(files.launcher, error))
      return false;
  } else {
    // Made beside its place and renamed over it: whole or not at all.
    const std::string temp = files.launcher + ".new";
    bool ok = QDir().mkpath(QFileInfo(QString::fromStdString(files.launcher)).path());
    if (ok) {
      ::unlink(temp.c_str());
      // symlink refuses a name that exists, hence the unlink of a leftover before it. rename
      // replaces an older link in one step.
      ok = ::symlink(program.c_str(), temp.c_str()) == 0 && ::rename(temp.c_str(), files.launcher.c_str()) == 0;
    }
    if (!ok) {
      if (error) *error = "cannot make the link " + files.launcher + ": " + std::strerror(errno);
      return false;
    }
    exec = files.launcher;
  }

  // The order matters at the end: mimeapps.list names the entry as default only after the entry
  // itself has been written. The target is tidied here as in UnregisterDesktop, so that both spell
  // the same path.
  if (!WriteInto(files.directoryEntry, view(directory), error) ||
      !WriteInto(files.desktopEntry, EntryForInstallation(entry.toStdString(), TidyPath(target), exec), error) ||
      !WriteInto(files.mimePackage, view(mime), error) || !WriteInto(files.menu, view(menu), error) ||
      !WriteInto(files.mimeApps, WithDefault(ReadText(files.mimeApps), kMimeType, kDesktopId), error))
    return false;

  const QString data = QString::fromStdString(dirs.dataHome);
  // Run last, since the tools build their caches from the files just written.
  return RunTool("update-desktop-database", {QStringLiteral("-q"), data + QStringLiteral("/applications")},
                 error) &&
         RunTool("update-mime-database", {data + QStringLiteral("/mime")}, error);
}

bool UnregisterDesktop(const std::string& target, const XdgDirs& dirs, std::string* error, bool* other) {
  if (other) *other = false;
  const DesktopFiles files = DesktopFilesIn(dirs);
  const std::string entry = ReadText(files.desktopEntry);
  // An entry without a TryExec line gives an empty path, matches no target and so counts as
  // another installation's. That is no failure: the result is true, with `other` set.
  if (!entry.empty() && TryExecOf(entry) != JoinPath(TidyPath(target), kEditorName)) {
    if (other) *other = true;
    return true;
  }
  // mimeapps.list is not among these, as it holds the user's other choices and is edited below. If
  // a later removal fails, the next run finds no entry, goes on all the same and takes files
  // already gone as removed.
  std::vector<std::string> remove = {files.desktopEntry, files.directoryEntry, files.menu,
                                     files.mimePackage,  files.appIcon,        files.mimeIcon};
  for (const IconCopy& c : files.icons) remove.push_back(c.dest);
  struct stat st {};
  if (::lstat(files.launcher.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) remove.push_back(files.launcher);
  for (const std::string& path : remove)
    if (!Remove(path, error)) return false;
  // The launcher's folders, when nothing else is in them.
  const std::string bin = QFileInfo(QString::fromStdString(files.launcher)).path().toStdString();
  ::rmdir(bin.c_str());
  ::rmdir(QFileInfo(QString::fromStdString(bin)).path().toStdString().c_str());

  const std::string apps = ReadText(files.mimeApps);
  if (!apps.empty()) {
    const std::string without = WithoutDefault(apps, kMimeType, kDesktopId);
    // Written only when the id was in it, so an unrelated list is not touched.
    if (without != apps && !WriteInto(files.mimeApps, without, error)) return false;
  }
  const QString data = QString::fromStdString(dirs.dataHome);
  return RunTool("update-desktop-database", {QStringLiteral("-q"), data + QStringLiteral("/applications")},
                 error) &&
         RunTool("update-mime-database", {data + QStringLiteral("/mime")}, error);
}

}  // namespace orv::install
