// Diagrams as text: `orvan dump` of a generated diagram in its exact form
// (the JSON made from the diagram read), and `orvan build` of that JSON
// (read, checked and made into the file's bytes, not written).
#include <benchmark/benchmark.h>

#include "app/diagrambuild.h"
#include "app/dumpjson.h"
#include "benchsupport.h"

namespace orv::bench {
namespace {

void BM_DumpExact(benchmark::State& state, Family family, int n) {
  const Editor& ed = DiagramEditor(family, n);
  std::size_t bytes = 0;
  for (auto _ : state) bytes = DiagramJson(ed, nullptr, DumpForm::Exact).size();
  state.counters["MB"] = static_cast<double>(bytes) / 1e6;
}

void BM_BuildFromDump(benchmark::State& state, Family family, int n) {
  const std::string json = DiagramJson(DiagramEditor(family, n), nullptr, DumpForm::Exact);
  BuiltDiagram built;
  for (auto _ : state) {
    BuildError error;
    if (!BuildDiagramFile(json, {}, &built, &error)) state.SkipWithError(error.Text().c_str());
  }
  state.counters["MB"] = static_cast<double>(built.bytes.size()) / 1e6;
}

void Milliseconds(benchmark::internal::Benchmark* b) { b->Unit(benchmark::kMillisecond); }

ORVAN_SIZED_BENCHMARK(BM_DumpExact, Milliseconds, {1000, 5000});
ORVAN_SIZED_BENCHMARK(BM_BuildFromDump, Milliseconds, {1000, 5000});

}  // namespace
}  // namespace orv::bench
