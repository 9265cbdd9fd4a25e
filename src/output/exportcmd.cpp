// File > Export: the dialog, then the page written. Apart from the writing
// itself (export.cpp), which `orvan export` uses without any dialog.
#include "dialogs/opendlg.h"
#include "output/export.h"

namespace orv {

int ExportCommand(Editor& ed) {
  return ExportFileDialog(ed, [&ed](const std::string& path) { return ExportCurrentPage(ed, path); });
}

}  // namespace orv
