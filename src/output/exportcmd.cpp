// File > Export: the dialog, then the page written. Apart from the writing
// itself (export.cpp), which `orvan export` uses without any dialog.
#include "dialogs/opendlg.h"
#include "editor/editor.h"
#include "output/export.h"

namespace orv {

int ExportCommand(CanvasContext& cx) {
  return ExportFileDialog(cx, cx.files, std::function<bool(const std::string&, int)>([&cx](const std::string& path, int dpi) {
                            return ExportCurrentPage(cx, path, dpi);
                          }));
}

}  // namespace orv
