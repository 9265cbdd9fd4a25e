// What the editor remembers between runs, in a settings file of the
// user's own ($XDG_CONFIG_HOME/orvanta/orvan.conf), never in a diagram: the
// diagrams opened or saved last, the places of the main window and the
// toolbox, the OPEN dialog's folder and whether the rulers show.
#pragma once

#include <QPoint>
#include <QRect>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QSettings;

namespace orv {

// The settings file of the user the editor runs for.
std::string UserSettingsFile();

class RememberedSettings {
 public:
  static constexpr int kRecentFiles = 8;

  // Kept in `file`; an empty name keeps nothing (every value its default,
  // nothing written).
  explicit RememberedSettings(const std::string& file);
  ~RememberedSettings();

  // Full paths, newest first.
  std::vector<std::string> RecentFiles() const;
  // `path` becomes the newest; the list keeps eight.
  void AddRecentFile(const std::string& path);
  void RemoveRecentFile(const std::string& path);

  // The main window's place and size (its client area, not maximised),
  // and whether it was maximised; an empty rectangle when none was kept.
  QRect WindowRect() const;
  bool WindowMaximized() const;
  void SetWindowPlace(const QRect& normal, bool maximized);
  std::optional<QPoint> ToolboxPlace() const;
  void SetToolboxPlace(QPoint place);
  // The OPEN dialog's folder; empty when none was kept.
  std::string OpenFolder() const;
  void SetOpenFolder(const std::string& folder);
  bool Rulers() const;
  void SetRulers(bool on);

  // Writes what changed to the file now.
  void Sync();

 private:
  std::unique_ptr<QSettings> settings_;
};

}  // namespace orv
