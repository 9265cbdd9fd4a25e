// The OPEN dialog (choosing a diagram file to open, to save to or to link
// to), and the unsaved-changes question of Open, New and following a link.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "editor/diagramio.h"
#include "platform/dialog.h"

namespace orv {

struct Editor;

// The controls of the OPEN dialog.
enum : int {
  kOpenSpecLabel = 400,
  kOpenFileLabel = 410,
  kOpenList = 420,
  kOpenDirectory = 430,
  kOpenName = 440,
  // The Export form's resolution, in pixels per inch.
  kExportResolutionLabel = 450,
  kExportResolution = 460,
};

const DialogTemplate& OpenTemplate();
// The OPEN template of the Export form: with the resolution field.
const DialogTemplate& ExportTemplate();

// What the OPEN dialog is for: opening a diagram in place of the current
// one, saving it under a new name, or choosing the file an object links to.
enum class FileDialogMode { Open = 0, Save = 1, LinkTo = 3 };

// What the OPEN dialog ended with.
struct FileChoice {
  int result = 2;     // 1 when a name was chosen, 2 when cancelled
  bool done = false;  // the save or open of the mode succeeded (Link To: a name was chosen)
  std::string name;   // Link To: the name chosen, ".ov1" added when it has no extension;
                      // Open: the path chosen
};

// The OPEN dialog in `mode`. Open hands the chosen path to `open` before
// the dialog closes (the opening shows its own password prompt and
// failure) and `done` is its result; without `open` the path is only
// returned. Save saves the diagram under the chosen name; Link To only
// returns the name.
FileChoice RunFileDialog(Editor& ed, FileDialogMode mode,
                         const std::function<bool(const std::string&)>& open = {});

// The OPEN dialog in its Export form (EXPORTDLGPROC): caption "Export",
// the "*.bmp" files listed, ".bmp" added to a name without any dot, 5297
// before replacing a file; `write` writes the chosen path (it shows its
// own failure) at the resolution typed in the Resolution field (pixels per
// inch, 72 to 1200, kept between uses: 96 at first; a value that is not a
// number or out of range is refused with its message and the dialog
// stays). 1 once a name was chosen, 2 when cancelled.
int ExportFileDialog(Editor& ed, const std::function<bool(const std::string&, int)>& write);
// The same, writing at whatever resolution is typed.
int ExportFileDialog(Editor& ed, const std::function<bool(const std::string&)>& write);

// The unsaved-changes question (1000) of Open, New and following a link:
// on Yes the diagram is saved (under its name, or through the OPEN dialog
// in Save mode). Returns false when the user wanted it saved but it was
// not (the save failed or the dialog was cancelled): the caller must then
// keep the diagram.
bool SaveChangesFirst(Editor& ed);

// DOS-style file pattern: "*" any run of characters, "?" one character,
// letters of either case alike.
bool MatchesPattern(std::string_view name, std::string_view pattern);

// The list of the OPEN dialog for a directory: matching files, then
// "[..]" (except at the root) and the subdirectories as "[name]". Hidden
// entries (names starting with ".") are left out.
std::vector<std::string> DirectoryListing(const std::string& dir, std::string_view pattern);

}  // namespace orv
