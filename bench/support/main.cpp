// The main of every benchmark program: a Qt application on the offscreen
// platform (fonts and images need one), then Google Benchmark.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <cstdlib>

#include "benchsupport.h"

int main(int argc, char** argv) {
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication app(argc, argv);  // editors may make dialogs
  // A process of its own for the drawings of a diagram just opened.
  if (const char* file = std::getenv("ORVAN_BENCH_DRAWINGS")) return orv::bench::DrawingsOfANewProcess(file);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
