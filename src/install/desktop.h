// Registration of the installed program with the user's desktop, in the
// freedesktop.org way: a menu group "Orvanta" (a directory entry and a menu
// file merged into the applications menu), shown, holding one item that
// starts the installed editor with its icon, the MIME type of diagram files
// with the editor as their default application, so that file managers and
// xdg-open open them with it, and the icons in the user's hicolor theme.
// Everything goes into the user's own data and configuration folders;
// nothing else is touched.
#pragma once

#include <string>
#include <vector>

namespace orv::install {

inline constexpr const char* kMimeType = "application/x-orvanta-diagram";
inline constexpr const char* kIconTheme = "orvanta";  // icon name in the hicolor theme
inline constexpr const char* kDesktopId = "orvanta.desktop";
// The class of the editor's windows (WM_CLASS), which the menu entry
// names so that docks match the windows to it.
inline constexpr const char* kWindowClass = "orvan";

// The files the installation holds for the desktop, relative to it: the
// same files the package installs (kept once, in resources/desktop). The
// installer writes them into the user's folders, the entry with the
// installed program's path in its Exec and TryExec lines.
inline constexpr const char* kEntrySource = "desktop/orvanta.desktop";
inline constexpr const char* kDirectorySource = "desktop/orvanta.directory";
inline constexpr const char* kMenuSource = "desktop/orvanta.menu";
inline constexpr const char* kMimeSource = "desktop/orvanta.xml";

struct XdgDirs {
  std::string dataHome;    // $XDG_DATA_HOME, by default ~/.local/share
  std::string configHome;  // $XDG_CONFIG_HOME, by default ~/.config
};

// The user's folders from the environment. A relative $XDG_DATA_HOME or
// $XDG_CONFIG_HOME is ignored, as the base directory rules say. False when
// neither it nor $HOME gives an absolute path.
bool XdgDirsFromEnvironment(XdgDirs* dirs, std::string* error);

// An icon of the installation copied into the theme: `source` relative to
// the target, `dest` its place in the theme.
struct IconCopy {
  std::string source, dest;
};

// Where each file goes.
struct DesktopFiles {
  std::string desktopEntry;    // DATA/applications/orvanta.desktop
  std::string directoryEntry;  // DATA/desktop-directories/orvanta.directory
  std::string menu;            // CONFIG/menus/applications-merged/orvanta.menu
  std::string mimePackage;     // DATA/mime/packages/orvanta.xml
  std::string mimeApps;        // CONFIG/mimeapps.list: the default application
  std::string appIcon;         // DATA/icons/hicolor/32x32/apps/orvanta.png
  std::string mimeIcon;        // DATA/icons/hicolor/32x32/mimetypes/application-x-orvanta-diagram.png
  // The larger and the scalable icons, from the installation's icons/
  // folder (copied when the installation holds them): 48, 64, 128 and 256
  // pixels and SVG, of the program and of its diagram files.
  std::vector<IconCopy> icons;
  // A link to the installed program, named in the entry when the program's
  // own path holds characters that launchers reading the entry naively
  // split or expand (blanks, quotes, "%", ...): DATA/orvanta/bin/orvan.
  std::string launcher;
};
DesktopFiles DesktopFilesIn(const XdgDirs& dirs);

// The Exec value that starts `program` with a file, quoted and escaped as
// the Desktop Entry Specification says: the program as one argument, in
// double quotes only when it holds a reserved character (with ", `, $ and
// \ escaped inside them), "%" written as "%%", and the string escapes of
// the entry applied on top.
std::string ExecLine(const std::string& program);

// True when `path` can stand in an Exec line as it is: no reserved
// character, no "%" and nothing a shell would expand. Launchers that split
// the line at blanks (xdg-open without a desktop environment) start such a
// program; others are started through the launcher link.
bool IsPlainProgramPath(const std::string& path);

// Writes the files (each one whole or not at all) for the editor installed
// in `target` (which holds the editor program, its icon and the desktop
// files above; nothing is written when one is missing), then lets
// update-desktop-database and update-mime-database refresh the user's
// caches when they are installed. False with a short reason on failure.
bool RegisterDesktop(const std::string& target, const XdgDirs& dirs, std::string* error);

// Removes what RegisterDesktop wrote, when the menu entry starts the editor
// installed in `target` or there is no entry; an entry of another
// installation is left alone with everything else (*other is then set).
// The default application is taken out of mimeapps.list, whose other
// lines stay as they were. False with a short reason when a file could not
// be removed.
bool UnregisterDesktop(const std::string& target, const XdgDirs& dirs, std::string* error, bool* other = nullptr);

}  // namespace orv::install
