#include "benchsupport.h"

#include <QImage>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <map>

#include "diagramgen.h"
#include "editor/diagramio.h"
#include "editor/pagebitmap.h"
#include "objects/fonttable.h"

namespace orv::bench {

namespace {

struct Screen {
  QImage image{1024, 768, QImage::Format_RGB32};
  Dc dc{&image};
  Rect16 invalid{};
  bool any = false;
};

struct Held {
  std::unique_ptr<Editor> ed;
  std::unique_ptr<Screen> screen;
};

std::map<int, Held>& Diagrams() {
  static std::map<int, Held> held;
  return held;
}

const FontTable& Fonts() {
  static const FontTable table = [] {
    FontTable t;
    BuildFontTable(t);
    return t;
  }();
  return table;
}

}  // namespace

const std::string& ProgramDir() {
  static const std::string dir = [] {
    const char* env = std::getenv("ORVAN_BENCH_PROGRAM_DIR");
    std::string d = env && *env ? env : ORVAN_PROGRAM_DIR;
    if (d.back() != '/') d += '/';
    return d;
  }();
  return dir;
}

const std::string& ScratchDir() {
  static QTemporaryDir dir;
  static const std::string path = dir.path().toStdString() + "/";
  return path;
}

std::unique_ptr<Editor> NewEditor() {
  auto ed = std::make_unique<Editor>();
  ed->fonts = Fonts();
  ed->ApplyStartValues();
  ed->doc.szProgramDir = ProgramDir();
  return ed;
}

Editor& DiagramEditor(int n) {
  Held& held = Diagrams()[n];
  if (held.ed) return *held.ed;
  held.ed = NewEditor();
  held.screen = std::make_unique<Screen>();
  Editor& ed = *held.ed;
  Screen& screen = *held.screen;
  ed.view.cxClient = 1024;
  ed.view.cyClient = 768;
  std::string error;
  if (!GenerateDiagram(ed, n, 1, &error)) {
    std::fprintf(stderr, "cannot generate the diagram: %s\n", error.c_str());
    std::exit(2);
  }
  // The canvas window: invalidated areas are repainted from the page bitmap
  // onto the screen surface at the next update.
  ed.canvas.invalidate = [&screen](const Rect16* r) {
    Rect16 all{0, 0, 1024, 768};
    Rect16 a = r ? *r : all;
    if (!screen.any) {
      screen.invalid = a;
      screen.any = true;
    } else {
      screen.invalid.left = std::min(screen.invalid.left, a.left);
      screen.invalid.top = std::min(screen.invalid.top, a.top);
      screen.invalid.right = std::max(screen.invalid.right, a.right);
      screen.invalid.bottom = std::max(screen.invalid.bottom, a.bottom);
    }
  };
  Editor* edp = &ed;
  ed.canvas.update = [edp, &screen] {
    if (!screen.any) return;
    PaintCanvas(*edp, screen.dc, screen.invalid);
    screen.any = false;
  };
  return ed;
}

Dc& ScreenOf(Editor& ed) {
  for (auto& [n, held] : Diagrams())
    if (held.ed.get() == &ed) return held.screen->dc;
  std::abort();
}

const std::string& DiagramFile(int n) {
  static std::map<int, std::string> files;
  std::string& path = files[n];
  if (!path.empty()) return path;
  Editor& ed = DiagramEditor(n);
  const std::string name = ed.doc.szFileName;
  ed.doc.szFileName = ScratchDir() + "generated" + std::to_string(n) + ".ov1";
  if (SaveDiagram(ed) != 1) {
    std::fprintf(stderr, "cannot save %s\n", ed.doc.szFileName.c_str());
    std::exit(2);
  }
  path = ed.doc.szFileName;
  ed.doc.szFileName = name;
  return path;
}

}  // namespace orv::bench
