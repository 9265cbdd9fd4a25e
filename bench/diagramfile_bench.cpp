// Saving and opening a large diagram file: 5,000 objects, 5,000
// connections and 500 shapes (about 3.5 MB), the whole of a File > Save
// and of a File > Open before the redraw.
#include <benchmark/benchmark.h>

#include <QTemporaryDir>
#include <string>
#include <vector>

#include "editor/diagramio.h"
#include "editor/editor.h"

namespace orv {
namespace {

// Times SaveDiagram and LoadDiagramFile on a diagram built in memory. Each benchmark function
// builds its own before the loop, so the building is not timed. The open benchmark first saves the
// diagram, also untimed, to have a file to load.
constexpr int kObjects = 5000;
constexpr int kConnections = 5000;
constexpr int kShapes = 500;

struct BigDiagram {
  // Declared before the editor and so destroyed after it; its destructor removes the directory
  // with the saved file.
  QTemporaryDir dir;
  Editor ed;
  std::string path;

  BigDiagram() {
    ed.ApplyStartValues();
    path = dir.path().toStdString() + "/big.ov1";
    std::vector<Handle> objects;
    for (int i = 0; i < kObjects; ++i) {
      ObjectRecord o = ed.doc.DefaultDef.object;
      SetFieldText(o.name, "obj" + std::to_string(i));
      Handle h = ed.doc.store.NewObject(&o);
      ed.doc.store.Object(h)->number = static_cast<i16>(h);
      ed.doc.store.Append(ChainKind::Objects, h);
      objects.push_back(h);
    }
    for (int i = 0; i < kConnections; ++i) {
      ConnectionRecord c = ed.doc.DefaultDef.connection;
      // 7 and 13 share no factor with 5000, so each object is the source once and the target once;
      // i = 1 joins objects[7] to objects[14].
      c.fromObject = objects[(i * 7) % kObjects];
      c.toObject = objects[(i * 13 + 1) % kObjects];
      ed.doc.store.AppendNew(c);
    }
    for (int i = 0; i < kShapes; ++i) {
      ShapeRecord s = ed.doc.DefaultDef.shape;
      ed.doc.store.AppendNew(s);
    }
    // SaveDiagram gets only the editor, so the target path travels in the document.
    ed.doc.szFileName = path;
  }
};

void BM_SaveDiagram(benchmark::State& state) {
  BigDiagram d;
  for (auto _ : state) {
    if (SaveDiagram(d.ed) != 1) state.SkipWithError("save failed");
  }
}
BENCHMARK(BM_SaveDiagram)->Unit(benchmark::kMillisecond);

void BM_OpenDiagram(benchmark::State& state) {
  BigDiagram d;
  SaveDiagram(d.ed);
  for (auto _ : state) {
    if (LoadDiagramFile(d.ed, d.path, {}) != 1) state.SkipWithError("open failed");
  }
}
BENCHMARK(BM_OpenDiagram)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace orv
