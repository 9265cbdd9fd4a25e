/*
 * Replaces the current diagram with another, or saves it under a new name. The name travels in
 * szFileName: it is set before OpenDiagram or SaveDiagram runs and put back when they fail.
 * Following a link first passes through SaveChangesFirst, which may go on to Save As and so to
 * SaveDiagramUnder.
 */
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

bool OpenDiagramNamed(CanvasContext& cx, const std::string& path, const PasswordGate& gate) {
  const std::string before = cx.doc.szFileName;
  cx.doc.szFileName = path;
  if (!OpenDiagram(cx, gate)) {
    cx.doc.szFileName = before;
    return false;
  }
  // Nothing of the old diagram stays selected: no handles, no text box.
  DropSelection(cx);
  // Opening laid the canvas out for the new page; what is left is to draw it.
  RedrawWholePage(cx);
  return true;
}

int FollowLinkFile(CanvasContext& cx, std::string_view linkFile) {
  if (linkFile.empty()) return 0;
  // Comes before the directory is worked out, because a Save As here can change the name and
  // folder the link is resolved against.
  if (!SaveChangesFirst(cx)) return 0;
  // The link is a bare name beside the current diagram.
  std::string dir = cx.doc.bNamed == 1 ? fs::path(FullPathOf(cx, cx.doc.szFileName)).parent_path().string()
                                       : CurrentDirectory(cx);
  if (!IsPlainFileName(linkFile)) {
    ShowMessage(cx, 5296);
    return 0;
  }
  // Without a match the joined path is still tried, so a missing file fails in OpenDiagramNamed,
  // which restores the name.
  std::optional<std::string> found = FindFileInDirectory(dir, linkFile);
  const std::string path = found ? *found : (fs::path(dir) / std::string(linkFile)).string();
  return OpenDiagramNamed(cx, path, PasswordDialogGate(cx)) ? 1 : 0;
}

bool SaveDiagramUnder(CanvasContext& cx, const std::string& path) {
  const std::string before = cx.doc.szFileName;
  cx.doc.szFileName = path;
  if (SaveDiagram(cx)) return true;
  cx.doc.szFileName = before;
  return false;
}

int SaveDiagramAs(CanvasContext& cx) {
  const auto save = [&cx](const std::string& path) { return SaveDiagramUnder(cx, path); };
  const std::string current = cx.doc.bNamed == 1 ? cx.doc.szFileName : std::string();
  return RunFileDialog(cx, cx.files, FileDialogMode::Save, save, current).done ? 1 : 0;
}

// Any answer but Yes lets the caller go on without saving. After Yes the result comes from
// Unsaved(), which covers both ways of saving.
bool SaveChangesFirst(CanvasContext& cx) {
  if (!cx.doc.Unsaved()) return true;
  if (Ask(cx, 1000) != IDYES) return true;
  if (cx.doc.bNamed == 1) {
    SaveDiagram(cx);
  } else {
    SaveDiagramAs(cx);
  }
  return !cx.doc.Unsaved();
}

}  // namespace orv
