#include "canvas/opendiagram.h"

#include <filesystem>
#include <optional>

#include "canvas/selection.h"
#include "dialogs/opendlg.h"
#include "dialogs/passworddlg.h"
#include "editor/editor.h"
#include "editor/messages.h"
#include "platform/progdir.h"
#include "render/redraw.h"

namespace orv {

namespace fs = std::filesystem;

bool OpenDiagramNamed(Editor& ed, const std::string& path, const PasswordGate& gate) {
  const std::string before = ed.doc.szFileName;
  ed.doc.szFileName = path;
  if (!OpenDiagram(ed, gate)) {
    ed.doc.szFileName = before;
    return false;
  }
  // Nothing of the old diagram stays selected: no handles, no text box.
  DropSelection(ed);
  // Opening laid the canvas out for the new page; what is left is to draw it.
  RedrawWholePage(ed);
  return true;
}

int FollowLinkFile(Editor& ed, std::string_view linkFile) {
  if (linkFile.empty()) return 0;
  if (!SaveChangesFirst(ed)) return 0;
  // The link is a bare name beside the current diagram.
  std::string dir = ed.doc.bNamed == 1 ? fs::path(FullPathOf(ed, ed.doc.szFileName)).parent_path().string()
                                       : CurrentDirectory(ed);
  if (!IsPlainFileName(linkFile)) {
    ShowMessage(ed, 5296);
    return 0;
  }
  std::optional<std::string> found = FindFileInDirectory(dir, linkFile);
  const std::string path = found ? *found : (fs::path(dir) / std::string(linkFile)).string();
  return OpenDiagramNamed(ed, path, PasswordDialogGate(ed)) ? 1 : 0;
}

bool SaveDiagramUnder(Editor& ed, const std::string& path) {
  const std::string before = ed.doc.szFileName;
  ed.doc.szFileName = path;
  if (SaveDiagram(ed)) return true;
  ed.doc.szFileName = before;
  return false;
}

int SaveDiagramAs(Editor& ed) {
  const auto save = [&ed](const std::string& path) { return SaveDiagramUnder(ed, path); };
  const std::string current = ed.doc.bNamed == 1 ? ed.doc.szFileName : std::string();
  return RunFileDialog(ed, ed.files, FileDialogMode::Save, save, current).done ? 1 : 0;
}

bool SaveChangesFirst(Editor& ed) {
  if (!ed.doc.Unsaved()) return true;
  if (Ask(ed, 1000) != IDYES) return true;
  if (ed.doc.bNamed == 1) {
    SaveDiagram(ed);
  } else {
    SaveDiagramAs(ed);
  }
  return !ed.doc.Unsaved();
}

}  // namespace orv
