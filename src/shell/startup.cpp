#include "shell/startup.h"

#include "editor/commandids.h"
#include "editor/diagramio.h"
#include "editor/editor.h"
#include "editor/history.h"
#include "editor/menustate.h"
#include "editor/pagebitmap.h"
#include "editor/windowhost.h"
#include "objects/fonttable.h"
#include "objects/bitmapfile.h"
#include "objects/toolbox.h"
#include "platform/msgbox.h"
#include "shell/menus.h"

namespace orv {

std::string ProgramDirOf(const std::string& programPath) {
  // The separator stays, because file names are appended directly: "/opt/orvan" gives "/opt/",
  // "C:orvan" gives "C:", and a bare name gives an empty string.
  std::size_t cut = programPath.find_last_of("/\\:");
  return cut == std::string::npos ? std::string() : programPath.substr(0, cut + 1);
}

bool StartEditor(Editor& ed, const std::string& programDir, const std::string& userDir) {
  ed.res.szAppTitle = "Orvanta";
  ed.doc.szFileName = "Untitled";
  SetTitle(ed);

  BuildFontTable(ed.res.fonts);
  ed.view.bPrinting = 0;
  ed.ApplyStartValues();

  if (!CreatePageBitmap(ed)) return false;

  // The program directory first: the toolbox table is read from it.
  ed.res.szProgramDir = programDir;
  ed.res.szUserDir = userDir;
  LoadToolboxTable(ed);

  // The screen of the page bitmap and the canvas has 96 pixels per inch.
  ed.view.nPixPerInchX = 96;
  ed.view.nPixPerInchY = 96;
  ed.view.nPixPerTenthX = 9;
  ed.view.nPixPerTenthY = 9;

  ed.view.startupFinished = true;
  return true;
}

std::unique_ptr<Editor> OpenScratchEditor(Editor& like, const std::string& path) {
  auto ed = std::make_unique<Editor>();
  ed->res.SetBoxes(std::make_shared<SilentBoxPresenter>());
  if (!StartEditor(*ed, like.res.szProgramDir, like.res.szUserDir)) return nullptr;
  ed->view.nViewMode = like.view.nViewMode;
  SharePictureCache(like, *ed);
  // No gate: a diagram with a password stays closed.
  const OpenReport report = OpenDocument(*ed, FullPathOf(like, path), PasswordGate());
  if (!report.opened || !CreatePageBitmap(*ed)) return nullptr;
  return ed;
}

}  // namespace orv
