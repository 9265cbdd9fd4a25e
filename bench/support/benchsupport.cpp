/*
 * Builds the editors the benchmarks draw with, using a screen surface in place of a real window,
 * and registers the benchmarks by family and size. An editor gets its fonts and start values
 * first, then the screen as its host, and then a diagram, either generated or opened from a file.
 * Generated diagrams and the paths of files saved from them are kept in static maps, so benchmarks
 * in one process share an editor along with the changes they make to it. For drawing times from a
 * fresh process, the program runs itself again and reads back one printed line.
 */
#include "benchsupport.h"

#include <QCoreApplication>
#include <QImage>
#include <QProcess>
#include <chrono>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <tuple>
#include <vector>

#include "diagramgen.h"
#include "editor/diagramio.h"
#include "editor/pagebitmap.h"
#include "platform/pagesurface.h"
#include "render/redraw.h"
#include "shell/screensurface.h"
#include "editor/windowhost.h"
#include "objects/fonttable.h"

namespace orv::bench {

namespace {

// The canvas window: invalidated areas are repainted from the page bitmap
// onto the screen surface at the next update, and drag feedback draws on
// the surface.
class Screen : public WindowHost {
 public:
  Screen(Editor& ed, double ratio) : surface(ed) { surface.Resize(1024, 768, ratio); }
  QImage* CanvasSurface() override { return surface.Image(); }
  double CanvasPixelRatio() const override { return surface.Ratio(); }
  void InvalidateCanvas(const Rect16* rect, bool erase) override { surface.Invalidate(rect, erase); }
  void UpdateCanvas() override { surface.Flush(); }
  void RestoreCanvas(const Rect16& rect) override {
    surface.Restore(rect);
    surface.Flush();
  }
  void CanvasScrolled() override { surface.Scrolled(); }
  void PageAreasDrawn(const std::vector<Rect16>& areas) override { surface.PageAreasDrawn(areas); }
  ScreenSurface surface;
};

// Members are destroyed in reverse order, so the screen goes before the editor it was built on.
struct Held {
  std::unique_ptr<Editor> ed;
  std::unique_ptr<Screen> screen;
};

// A map never moves its entries, so an Editor& handed out stays valid when further diagrams are
// added. The ratio is part of the key: 1.0 and 2.0 hold separate editors.
std::map<std::tuple<Family, int, double>, Held>& Diagrams() {
  static std::map<std::tuple<Family, int, double>, Held> held;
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
  ed->res.fonts = Fonts();
  ed->ApplyStartValues();
  ed->res.szProgramDir = ProgramDir();
  return ed;
}

Editor& DiagramEditor(Family family, int n, double ratio) {
  Held& held = Diagrams()[{family, n, ratio}];
  if (held.ed) return *held.ed;
  held.ed = NewEditor();
  Editor& ed = *held.ed;
  held.screen = std::make_unique<Screen>(ed, ratio);
  ed.SetHost(held.screen.get());
  ed.view.cxClient = 1024;
  ed.view.cyClient = 768;
  std::string error;
  if (!GenerateDiagram(ed, n, 1, &error, family)) {
    std::fprintf(stderr, "cannot generate the diagram: %s\n", error.c_str());
    std::exit(2);
  }
  return ed;
}

const std::string& DiagramFile(Family family, int n) {
  static std::map<std::pair<Family, int>, std::string> files;
  std::string& path = files[{family, n}];
  if (!path.empty()) return path;
  Editor& ed = DiagramEditor(family, n);
  // The editor is shared with later callers, so its own file name is put back after the save.
  const std::string name = ed.doc.szFileName;
  ed.doc.szFileName = ScratchDir() + FamilyName(family) + std::to_string(n) + ".ov1";
  if (SaveDiagram(ed) != 1) {
    std::fprintf(stderr, "cannot save %s\n", ed.doc.szFileName.c_str());
    std::exit(2);
  }
  path = ed.doc.szFileName;
  ed.doc.szFileName = name;
  return path;
}

// With the four families and the three default sizes this registers 12 benchmarks; with {5000} it
// registers 4.
int RegisterSized(const char* name, SizedRun run,
                  const std::function<void(benchmark::internal::Benchmark*)>& setup,
                  std::initializer_list<int> sizes) {
  int count = 0;
  for (Family family : kFamilies) {
    for (int n : sizes) {
      const std::string full = std::string(name) + "/" + FamilyName(family) + "/" + std::to_string(n);
      // The lambda copies family and n because it runs after these loops have ended.
      benchmark::internal::Benchmark* b = benchmark::RegisterBenchmark(
          full.c_str(), [run, family, n](benchmark::State& state) { run(state, family, n); });
      if (setup) setup(b);
      ++count;
    }
  }
  return count;
}

int DrawingsOfANewProcess(const char* file) {
  std::unique_ptr<Editor> ed = NewEditor();
  Screen screen(*ed, 1.0);
  ed->SetHost(&screen);
  ed->view.cxClient = 1024;
  ed->view.cyClient = 768;
  const OpenReport report = OpenDocument(*ed, file, PasswordGate());
  if (!report.opened) return 1;
  ed->doc.szFileName = file;
  LayOutOpenedDocument(*ed, report);
  // A page bitmap is made here only if the steps above have not left one.
  if (!ed->page && !CreatePageBitmap(*ed)) return 1;
  double ms[3];
  for (double& m : ms) {
    const auto start = std::chrono::steady_clock::now();
    RedrawWholePage(*ed);
    ed->page->image();
    m = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  }
  // DrawingsInANewProcess parses this line with sscanf, so the number of values and their order
  // must match there.
  std::printf("%.3f %.3f %.3f\n", ms[0], ms[1], ms[2]);
  return 0;
}

bool DrawingsInANewProcess(const std::string& file, double ms[3]) {
  QProcess p;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  // The child's main() finds this variable and draws the file instead of running the benchmarks.
  env.insert("ORVAN_BENCH_DRAWINGS", QString::fromStdString(file));
  p.setProcessEnvironment(env);
  p.start(QCoreApplication::applicationFilePath(), {});
  // Waits up to five minutes; a child that fails to start, runs over or exits non-zero gives
  // false.
  if (!p.waitForFinished(300000) || p.exitCode() != 0) return false;
  return std::sscanf(p.readAllStandardOutput().constData(), "%lf %lf %lf", &ms[0], &ms[1], &ms[2]) == 3;
}

}  // namespace orv::bench
