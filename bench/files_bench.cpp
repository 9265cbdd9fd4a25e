// Saving and opening generated diagrams: File > Save (the file written and
// in place) and File > Open up to the redraw (the file read, connections
// linked, the page bitmap made anew).
#include <benchmark/benchmark.h>

#include "benchsupport.h"
#include "editor/diagramio.h"
#include "editor/pagebitmap.h"

namespace orv::bench {
namespace {

void BM_SaveGenerated(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  Editor& ed = DiagramEditor(n);
  const std::string name = ed.doc.szFileName;
  ed.doc.szFileName = ScratchDir() + "save" + std::to_string(n) + ".ov1";
  for (auto _ : state)
    if (SaveDiagram(ed) != 1) state.SkipWithError("save failed");
  ed.doc.szFileName = name;
}

void BM_OpenGenerated(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const std::string path = DiagramFile(n);
  std::unique_ptr<Editor> ed = NewEditor();
  CreatePageBitmap(*ed);
  ed->doc.szFileName = path;
  for (auto _ : state)
    if (OpenDiagram(*ed, {}) != 1) state.SkipWithError("open failed");
  state.counters["records"] = ed->store.LiveRecords();
}

BENCHMARK(BM_SaveGenerated)->ORVAN_BENCH_SIZES->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenGenerated)->ORVAN_BENCH_SIZES->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace orv::bench
