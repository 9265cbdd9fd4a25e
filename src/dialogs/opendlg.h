// The OPEN dialog (choosing a diagram file to open, to save to or to link
// to, and its Export form).
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "editor/dialogcontext.h"
#include "editor/filedialogstate.h"
#include "platform/dialog.h"

namespace orv {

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
                      // Open and Save: the path chosen
};

// The OPEN dialog in `mode`, listing the directory and pattern `files`
// keeps (and keeping the ones it moves to). Open and Save hand the chosen
// path to `act` before the dialog closes, and `done` is its result: the
// opening shows its own password prompt and failure, and a save that
// wrote nothing keeps the dialog open for another name or Cancel; without
// `act` the path is only returned. Save asks (5297) before a file other
// than `current` (the diagram's own path, empty when it has none) is
// replaced. Link To only returns the name.
FileChoice RunFileDialog(DialogContext ui, FileDialogState& files, FileDialogMode mode,
                         const std::function<bool(const std::string&)>& act = {}, const std::string& current = {});

// The OPEN dialog in its Export form (EXPORTDLGPROC): caption "Export",
// the "*.bmp" files listed, ".bmp" added to a name without any dot, 5297
// before replacing a file; `write` writes the chosen path (it shows its
// own failure) at the resolution typed in the Resolution field (pixels per
// inch, 72 to 1200, kept between uses: 96 at first; a value that is not a
// number or out of range is refused with its message and the dialog
// stays). 1 once a name was chosen, 2 when cancelled.
int ExportFileDialog(DialogContext ui, FileDialogState& files,
                     const std::function<bool(const std::string&, int)>& write);
// The same, writing at whatever resolution is typed.
int ExportFileDialog(DialogContext ui, FileDialogState& files, const std::function<bool(const std::string&)>& write);

// DOS-style file pattern: "*" any run of characters, "?" one character,
// letters of either case alike.
bool MatchesPattern(std::string_view name, std::string_view pattern);

// The list of the OPEN dialog for a directory: matching files, then
// "[..]" (except at the root) and the subdirectories as "[name]". Hidden
// entries (names starting with ".") are left out.
std::vector<std::string> DirectoryListing(const std::string& dir, std::string_view pattern);

}  // namespace orv
