#include "support/fuzzsupport.h"

#include <QApplication>
#include <algorithm>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "editor/editblock.h"
#include "editor/editor.h"
#include "editor/pagebitmap.h"
#include "objects/fonttable.h"
#include "platform/dialog.h"
#include "platform/msgbox.h"
#include "platform/pagesurface.h"

namespace orv::fuzz {

namespace {

// Answers every box with its first button and shows nothing.
class SilentBoxes : public BoxPresenter {
 public:
  int Present(const BoxRequest& box) override {
    unsigned buttons = box.style & 0x0F;
    return buttons == MB_YESNO || buttons == MB_YESNOCANCEL ? IDYES : IDOK;
  }
};

std::unique_ptr<Editor>& EditorSlot() {
  static std::unique_ptr<Editor> ed;
  return ed;
}

}  // namespace

void EnsureApplication() {
  static QApplication* app = [] {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static int argc = 1;
    static char name[] = "orvan-fuzz";
    static char* argv[] = {name, nullptr};
    return new QApplication(argc, argv);
  }();
  (void)app;
}

const std::string& ScratchDir() {
  static QTemporaryDir dir;
  static const std::string path = dir.path().toStdString() + "/";
  return path;
}

Editor& FreshEditor(bool scratchProgramDir) {
  EnsureApplication();
  static FontTable fonts = [] {
    FontTable table;
    BuildFontTable(table);
    return table;
  }();
  // One editor for all inputs, emptied and given its start values again
  // (making a new one per input would cost more than most inputs).
  auto& slot = EditorSlot();
  if (!slot) {
    slot = std::make_unique<Editor>();
    slot->res.SetBoxes(std::make_shared<SilentBoxes>());
    slot->dialogs->scriptedOnly = true;
    slot->res.fonts = fonts;
  }
  Editor& ed = *slot;
  FreeAllConnections(ed);
  FreeAllObjects(ed);
  FreeAllShapes(ed);
  EmptyEditBlock(ed.editBlock);
  ed.ApplyStartValues();
  const ViewState kept = ed.view;  // the page's size stays with the page bitmap
  ed.view = ViewState{};
  ed.view.ptPageExtentX = kept.ptPageExtentX;
  ed.view.ptPageExtentY = kept.ptPageExtentY;
  ed.view.ptPageSizeX = kept.ptPageSizeX;
  ed.view.ptPageSizeY = kept.ptPageSizeY;
  ed.sel = InteractionState{};
  ed.input.reset();  // the canvas makes its gesture state anew at its next use
  ed.connDraw.FromObject = ed.connDraw.ToObject = ZeroRecord<ObjectRecord>();
  ed.res.toolbox = ToolboxTable{};
  ed.res.szProgramDir = scratchProgramDir ? ScratchDir() : DefaultProgramDir();
  return ed;
}

std::string DefaultProgramDir() { return ORVAN_PROGRAM_DIR "/"; }

bool MakePage(Editor& ed) {
  // The page bitmap of the last input serves again when the size is the
  // same.
  if (ed.page && ed.view.ptPageExtentX == ClampI16(ed.doc.PageDef.width * 1440) &&
      ed.view.ptPageExtentY == ClampI16(ed.doc.PageDef.height * -1440)) {
    SetMapping(ed, ed.page->dc());
    return true;
  }
  return CreatePageBitmap(ed);
}

std::string WriteScratchFile(std::string_view name, const std::uint8_t* data, std::size_t size) {
  std::string path = ScratchDir() + std::string(name);
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) std::abort();
  if (size && std::fwrite(data, 1, size, f) != size) std::abort();
  std::fclose(f);
  return path;
}

}  // namespace orv::fuzz
