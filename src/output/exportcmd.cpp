// File > Export: the dialog, then the page written. Apart from the writing
// itself (export.cpp), which `orvan export` uses without any dialog.
#include "dialogs/opendlg.h"
#include "editor/editor.h"
#include "output/export.h"

namespace orv {

int ExportCommand(Editor& ed) {
  return ExportFileDialog(ed, ed.files, std::function<bool(const std::string&, int)>([&ed](const std::string& path, int dpi) {
                            return ExportCurrentPage(ed, path, dpi);
                          }));
}

}  // namespace orv
