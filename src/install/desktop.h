// Registration of the installed program with the user's desktop, in the
// freedesktop.org way: a menu group "Orvanta" (a directory entry and a menu
// file merged into the applications menu), shown, holding one item that
// starts the installed editor with its icon, and the MIME type of diagram
// files so that file managers open them with the editor. Everything goes
// into the user's own data and configuration folders; nothing else is
// touched.
#pragma once

#include <string>

namespace orv::install {

inline constexpr const char* kMimeType = "application/x-orvanta-diagram";
inline constexpr const char* kIconTheme = "orvanta";  // icon name in the hicolor theme

struct XdgDirs {
  std::string dataHome;    // $XDG_DATA_HOME, by default ~/.local/share
  std::string configHome;  // $XDG_CONFIG_HOME, by default ~/.config
};

// The user's folders from the environment. A relative $XDG_DATA_HOME or
// $XDG_CONFIG_HOME is ignored, as the base directory rules say. False when
// neither it nor $HOME gives an absolute path.
bool XdgDirsFromEnvironment(XdgDirs* dirs, std::string* error);

// Where each file goes.
struct DesktopFiles {
  std::string desktopEntry;    // DATA/applications/orvanta.desktop
  std::string directoryEntry;  // DATA/desktop-directories/orvanta.directory
  std::string menu;            // CONFIG/menus/applications-merged/orvanta.menu
  std::string mimePackage;     // DATA/mime/packages/orvanta.xml
  std::string appIcon;         // DATA/icons/hicolor/32x32/apps/orvanta.png
  std::string mimeIcon;        // DATA/icons/hicolor/32x32/mimetypes/application-x-orvanta-diagram.png
};
DesktopFiles DesktopFilesIn(const XdgDirs& dirs);

// The Exec value that starts `program` with a file: the program as one
// quoted argument, escaped so that no character of the path is read as
// anything but itself.
std::string ExecLine(const std::string& program);

// Writes the files (each one whole or not at all) for the editor installed
// in `target` (which holds the editor program and its icon), then lets
// update-desktop-database and update-mime-database refresh the user's
// caches when they are installed. False with a short reason on failure.
bool RegisterDesktop(const std::string& target, const XdgDirs& dirs, std::string* error);

}  // namespace orv::install
