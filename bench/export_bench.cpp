// `orvan export` of generated diagrams as whole processes, start-up
// included: what a user or a script waits for.
#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/wait.h>
#include <chrono>
#include <memory>
#include <string>

#include "benchsupport.h"
#include "editor/diagramio.h"

// Each iteration starts one child process, waits for its exit and reports the elapsed wall time
// itself. The two benchmarks differ only in the extension of the output file, and both go through
// Export and RunExport.
extern char** environ;

namespace orv::bench {
namespace {

// Runs `orvan export FILE OUT [--dpi DPI]` and returns its exit status.
int RunExport(const std::string& file, const std::string& out, const char* dpi = nullptr) {
  std::string binary = ORVAN_BINARY;
  std::string dir = ProgramDir();
  const char* argv[] = {binary.c_str(), "export", file.c_str(), out.c_str(), "--program-dir", dir.c_str(),
                        dpi ? "--dpi" : nullptr, dpi, nullptr};
  pid_t pid;
  if (posix_spawn(&pid, binary.c_str(), nullptr, nullptr, const_cast<char**>(argv), environ) != 0)
    return -1;
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void Export(benchmark::State& state, Family family, int n, const char* extension, const char* dpi = nullptr) {
  const std::string file = DiagramFile(family, n);
  const std::string out = ScratchDir() + "export" + FamilyName(family) + std::to_string(n) + extension;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    int status = RunExport(file, out, dpi);
    auto end = std::chrono::steady_clock::now();
    if (status != 0) state.SkipWithError("orvan export failed");
    state.SetIterationTime(std::chrono::duration<double>(end - start).count());
  }
}

void BM_ExportProcessPng(benchmark::State& state, Family family, int n) { Export(state, family, n, ".png"); }
void BM_ExportProcessBmp(benchmark::State& state, Family family, int n) { Export(state, family, n, ".bmp"); }
// The page drawn at 300 dpi (2550 x 3300 for Letter) and written as PNG.
void BM_ExportProcessPng300(benchmark::State& state, Family family, int n) {
  Export(state, family, n, "-300.png", "300");
}

void ManualMilliseconds(benchmark::internal::Benchmark* b) {
  // Without manual time the library would ignore the values given to SetIterationTime.
  b->UseManualTime()->Unit(benchmark::kMillisecond);
}

// The grid diagram of 20,000 objects with its texts in one style, and with
// every text in a font no other text has (GiveTextsFontsOfTheirOwn).
void BM_ExportProcessFonts(benchmark::State& state, bool ownFonts) {
  static std::string files[2];
  std::string& file = files[ownFonts];
  if (file.empty()) {
    std::unique_ptr<Editor> ed = NewEditor();
    std::string error;
    if (!GenerateDiagram(*ed, 20000, 1, &error, Family::Grid)) {
      state.SkipWithError(error.c_str());
      return;
    }
    if (ownFonts) state.counters["fonts"] = GiveTextsFontsOfTheirOwn(*ed);
    ed->doc.szFileName = ScratchDir() + (ownFonts ? "ownfonts.ov1" : "onefont.ov1");
    if (SaveDiagram(*ed) != 1) {
      state.SkipWithError("cannot save the diagram");
      return;
    }
    file = ed->doc.szFileName;
  }
  const std::string out = ScratchDir() + "fonts.png";
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    int status = RunExport(file, out);
    auto end = std::chrono::steady_clock::now();
    if (status != 0) state.SkipWithError("orvan export failed");
    state.SetIterationTime(std::chrono::duration<double>(end - start).count());
  }
}
BENCHMARK_CAPTURE(BM_ExportProcessFonts, one, false)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ExportProcessFonts, own, true)->UseManualTime()->Unit(benchmark::kMillisecond);

ORVAN_SIZED_BENCHMARK(BM_ExportProcessPng, ManualMilliseconds);
ORVAN_SIZED_BENCHMARK(BM_ExportProcessBmp, ManualMilliseconds);
ORVAN_SIZED_BENCHMARK(BM_ExportProcessPng300, ManualMilliseconds, {5000});

}  // namespace
}  // namespace orv::bench
