// One recovery copy of a generated diagram: taking its bytes (on the
// editor's thread: what the editor waits for) and writing its files (on a
// thread of their own, name file and diagram each written safely and
// synced).
#include <benchmark/benchmark.h>

#include "benchsupport.h"
#include "editor/recovery.h"

namespace orv::bench {
namespace {

void BM_RecoverySnapshot(benchmark::State& state, Family family, int n) {
  Editor& ed = DiagramEditor(family, n);
  std::size_t bytes = 0;
  for (auto _ : state) {
    RecoverySession::Snapshot s = RecoverySession::TakeSnapshot(ed);
    bytes = s.diagram.size();
    benchmark::DoNotOptimize(s);
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}

void BM_RecoveryWrite(benchmark::State& state, Family family, int n) {
  Editor& ed = DiagramEditor(family, n);
  RecoverySession session(ScratchDir() + "recovery" + std::to_string(static_cast<int>(family)) + "-" +
                          std::to_string(n));
  const RecoverySession::Snapshot s = RecoverySession::TakeSnapshot(ed);
  for (auto _ : state)
    if (!session.WriteSnapshot(s)) state.SkipWithError("the copy could not be written");
}

void Milliseconds(benchmark::internal::Benchmark* b) { b->Unit(benchmark::kMillisecond); }

ORVAN_SIZED_BENCHMARK(BM_RecoverySnapshot, Milliseconds);
ORVAN_SIZED_BENCHMARK(BM_RecoveryWrite, Milliseconds);

}  // namespace
}  // namespace orv::bench
