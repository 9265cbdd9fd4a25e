/*
 * Stores a few values between runs through QSettings in an INI file. Every method checks settings_
 * first, which stays null when the file name is empty; reads then give defaults and writes do
 * nothing. The recent list is read, changed and written back as a whole and synced at once, while
 * the other setters leave the writing to Sync or to QSettings itself.
 */
#include "shell/settings.h"

#include <QSettings>
#include <QStandardPaths>
#include <QVariant>
#include <algorithm>

#include "platform/ansi.h"

namespace orv {

namespace {

// Paths are kept as their bytes, so that any name the file system holds
// comes back as it was.
QByteArray Bytes(const std::string& s) { return QByteArray(s.data(), static_cast<qsizetype>(s.size())); }
std::string String(const QByteArray& b) { return std::string(b.constData(), static_cast<std::size_t>(b.size())); }

}  // namespace

// Empty when the platform names no configuration folder, which the constructor below takes as
// keeping nothing.
std::string UserSettingsFile() {
  const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
  if (config.isEmpty()) return {};
  return QStringToPath(config) + "/orvanta/orvan.conf";
}

RememberedSettings::RememberedSettings(const std::string& file) {
  if (!file.empty()) settings_ = std::make_unique<QSettings>(PathToQString(file), QSettings::IniFormat);
}

// Defined here, where QSettings is a complete type, because unique_ptr needs that to delete it.
RememberedSettings::~RememberedSettings() = default;

std::vector<std::string> RememberedSettings::RecentFiles() const {
  std::vector<std::string> out;
  if (!settings_) return out;
  const QVariantList list = settings_->value("recent/files").toList();
  for (const QVariant& v : list) {
    std::string path = String(v.toByteArray());
    // Empty and repeated paths in the file are dropped while reading and do not count towards the
    // eight.
    if (!path.empty() && std::find(out.begin(), out.end(), path) == out.end()) out.push_back(std::move(path));
    if (static_cast<int>(out.size()) == kRecentFiles) break;
  }
  return out;
}

void RememberedSettings::AddRecentFile(const std::string& path) {
  if (!settings_ || path.empty()) return;
  std::vector<std::string> files = RecentFiles();
  // Erasing first turns adding a known path into a move to the front: a, b, c with c added becomes
  // c, a, b. A ninth path pushes the oldest out.
  files.erase(std::remove(files.begin(), files.end(), path), files.end());
  files.insert(files.begin(), path);
  if (static_cast<int>(files.size()) > kRecentFiles) files.resize(kRecentFiles);
  QVariantList list;
  for (const std::string& f : files) list << QVariant(Bytes(f));
  settings_->setValue("recent/files", list);
  settings_->sync();
}

void RememberedSettings::RemoveRecentFile(const std::string& path) {
  if (!settings_) return;
  std::vector<std::string> files = RecentFiles();
  // Paths are compared byte by byte, so another spelling of the same file stays in the list.
  files.erase(std::remove(files.begin(), files.end(), path), files.end());
  QVariantList list;
  for (const std::string& f : files) list << QVariant(Bytes(f));
  settings_->setValue("recent/files", list);
  settings_->sync();
}

QRect RememberedSettings::WindowRect() const { return settings_ ? settings_->value("window/rect").toRect() : QRect(); }

bool RememberedSettings::WindowMaximized() const {
  return settings_ && settings_->value("window/maximized").toBool();
}

void RememberedSettings::SetWindowPlace(const QRect& normal, bool maximized) {
  if (!settings_) return;
  settings_->setValue("window/rect", normal);
  settings_->setValue("window/maximized", maximized);
}

std::optional<QPoint> RememberedSettings::ToolboxPlace() const {
  // Tells a missing place from one kept at (0, 0), since toPoint would give (0, 0) for both.
  if (!settings_ || !settings_->contains("toolbox/place")) return std::nullopt;
  return settings_->value("toolbox/place").toPoint();
}

void RememberedSettings::SetToolboxPlace(QPoint place) {
  if (settings_) settings_->setValue("toolbox/place", place);
}

std::string RememberedSettings::OpenFolder() const {
  return settings_ ? String(settings_->value("open/folder").toByteArray()) : std::string();
}

void RememberedSettings::SetOpenFolder(const std::string& folder) {
  if (settings_) settings_->setValue("open/folder", Bytes(folder));
}

bool RememberedSettings::Rulers() const { return settings_ && settings_->value("view/rulers").toBool(); }

void RememberedSettings::SetRulers(bool on) {
  if (settings_) settings_->setValue("view/rulers", on);
}

void RememberedSettings::Sync() {
  if (settings_) settings_->sync();
}

}  // namespace orv
