#include "install/desktop.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <cstdlib>

#include "install/paths.h"
#include "platform/safefile.h"

namespace orv::install {

namespace {

std::string AbsoluteEnv(const char* name) {
  const char* value = std::getenv(name);
  if (!value || value[0] != '/') return {};
  return TidyPath(value);
}

// A value of type string in a desktop entry: backslash and the control
// characters it names are escaped.
std::string EscapeString(const std::string& text) {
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

std::string DesktopEntryText(const std::string& target) {
  const std::string program = JoinPath(target, kEditorName);
  return "[Desktop Entry]\n"
         "Type=Application\n"
         "Version=1.0\n"
         "Name=Orvanta\n"
         "GenericName=Diagram Editor\n"
         "Comment=Draw flowcharts and block diagrams\n"
         "Exec=" + ExecLine(program) + "\n"
         "TryExec=" + EscapeString(program) + "\n"
         "Icon=" + std::string(kIconTheme) + "\n"
         "Terminal=false\n"
         "MimeType=" + std::string(kMimeType) + ";\n"
         "Categories=Graphics;\n";
}

std::string DirectoryEntryText() {
  return "[Desktop Entry]\n"
         "Type=Directory\n"
         "Version=1.0\n"
         "Name=Orvanta\n"
         "Icon=" + std::string(kIconTheme) + "\n";
}

// Merged into the applications menu: a submenu "Orvanta" described by the
// directory entry, holding the editor's entry.
std::string MenuText() {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<Menu>\n"
         "  <Name>Applications</Name>\n"
         "  <Menu>\n"
         "    <Name>Orvanta</Name>\n"
         "    <Directory>orvanta.directory</Directory>\n"
         "    <Include>\n"
         "      <Filename>orvanta.desktop</Filename>\n"
         "    </Include>\n"
         "  </Menu>\n"
         "</Menu>\n";
}

std::string MimePackageText() {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
         "  <mime-type type=\"" + std::string(kMimeType) + "\">\n"
         "    <comment>Orvanta diagram</comment>\n"
         "    <glob pattern=\"*.ov1\"/>\n"
         "  </mime-type>\n"
         "</mime-info>\n";
}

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
  if (program.isEmpty()) return true;
  QProcess p;
  p.setProcessChannelMode(QProcess::MergedChannels);
  p.start(program, args);
  if (!p.waitForFinished(60000)) {
    p.kill();
    p.waitForFinished(1000);
    if (error) *error = std::string(name) + " did not finish";
    return false;
  }
  if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
    if (error) *error = std::string(name) + " failed: " + p.readAll().trimmed().toStdString();
    return false;
  }
  return true;
}

}  // namespace

bool XdgDirsFromEnvironment(XdgDirs* dirs, std::string* error) {
  const std::string home = AbsoluteEnv("HOME");
  dirs->dataHome = AbsoluteEnv("XDG_DATA_HOME");
  dirs->configHome = AbsoluteEnv("XDG_CONFIG_HOME");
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
  const std::string icons = JoinPath(data, "icons/hicolor/32x32");
  return {
      JoinPath(data, "applications/orvanta.desktop"),
      JoinPath(data, "desktop-directories/orvanta.directory"),
      JoinPath(dirs.configHome, "menus/applications-merged/orvanta.menu"),
      JoinPath(data, "mime/packages/orvanta.xml"),
      JoinPath(icons, "apps/" + std::string(kIconTheme) + ".png"),
      JoinPath(icons, "mimetypes/application-x-orvanta-diagram.png"),
  };
}

std::string ExecLine(const std::string& program) {
  // Inside the quotes ", `, $ and \ take a backslash; a literal % is %%.
  std::string quoted = "\"";
  for (char c : program) {
    if (c == '"' || c == '`' || c == '$' || c == '\\') quoted += '\\';
    if (c == '%') quoted += '%';
    quoted += c;
  }
  quoted += '"';
  // The string escapes apply on top of the quoting.
  return EscapeString(quoted) + " %f";
}

bool RegisterDesktop(const std::string& target, const XdgDirs& dirs, std::string* error) {
  const DesktopFiles files = DesktopFilesIn(dirs);
  QFile icon(QString::fromStdString(JoinPath(target, kIconName)));
  if (!icon.open(QIODevice::ReadOnly)) {
    if (error) *error = "cannot read " + icon.fileName().toStdString();
    return false;
  }
  const QByteArray iconBytes = icon.readAll();
  const std::string_view iconView(iconBytes.constData(), static_cast<std::size_t>(iconBytes.size()));

  if (!WriteInto(files.appIcon, iconView, error) || !WriteInto(files.mimeIcon, iconView, error) ||
      !WriteInto(files.directoryEntry, DirectoryEntryText(), error) ||
      !WriteInto(files.desktopEntry, DesktopEntryText(TidyPath(target)), error) ||
      !WriteInto(files.mimePackage, MimePackageText(), error) || !WriteInto(files.menu, MenuText(), error))
    return false;

  const QString data = QString::fromStdString(dirs.dataHome);
  return RunTool("update-desktop-database", {QStringLiteral("-q"), data + QStringLiteral("/applications")},
                 error) &&
         RunTool("update-mime-database", {data + QStringLiteral("/mime")}, error);
}

}  // namespace orv::install
