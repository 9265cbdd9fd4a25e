// Saving and opening generated diagrams: File > Save (the file written and
// in place) and File > Open up to the redraw (the file read, connections
// linked, the page bitmap made anew).
#include <benchmark/benchmark.h>

#include "benchsupport.h"
#include "editor/diagramio.h"
#include "editor/pagebitmap.h"

namespace orv::bench {
namespace {

void BM_SaveGenerated(benchmark::State& state, Family family, int n) {
  Editor& ed = DiagramEditor(family, n);
  const std::string name = ed.doc.szFileName;
  ed.doc.szFileName = ScratchDir() + "save" + FamilyName(family) + std::to_string(n) + ".ov1";
  for (auto _ : state)
    if (SaveDiagram(ed) != 1) state.SkipWithError("save failed");
  ed.doc.szFileName = name;
}

void BM_OpenGenerated(benchmark::State& state, Family family, int n) {
  const std::string path = DiagramFile(family, n);
  std::unique_ptr<Editor> ed = NewEditor();
  CreatePageBitmap(*ed);
  ed->doc.szFileName = path;
  for (auto _ : state)
    if (OpenDiagram(*ed, {}) != 1) state.SkipWithError("open failed");
  state.counters["records"] = ed->doc.store.LiveRecords();
}

void Milliseconds(benchmark::internal::Benchmark* b) { b->Unit(benchmark::kMillisecond); }

ORVAN_SIZED_BENCHMARK(BM_SaveGenerated, Milliseconds);
ORVAN_SIZED_BENCHMARK(BM_OpenGenerated, Milliseconds);

}  // namespace
}  // namespace orv::bench
