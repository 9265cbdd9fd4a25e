// Shared pieces of the benchmarks: the headless application, editors
// holding generated diagrams of each family, generated diagram files, and
// the registration of a benchmark for every family and size.
#pragma once

#include <benchmark/benchmark.h>

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>

#include "diagramgen.h"
#include "editor/editor.h"
#include "platform/dc.h"

namespace orv::bench {

// The program directory the benchmarks read their libraries from: the
// build's, or ORVAN_BENCH_PROGRAM_DIR when set.
const std::string& ProgramDir();

// A scratch directory for files the benchmarks write.
const std::string& ScratchDir();

// A fresh editor with the font table and start values, reading the program
// directory, with no window.
std::unique_ptr<Editor> NewEditor();

// An editor holding the generated diagram of the family with n objects
// (made once per family, n and ratio, and kept), with a 1024 x 768 screen
// surface of `ratio` pixels per canvas pixel that the canvas repaints into
// as the editor's canvas window would.
Editor& DiagramEditor(Family family, int n, double ratio = 1.0);

// The generated diagram saved as a file in ScratchDir() (made once per
// family and n); returns its path.
const std::string& DiagramFile(Family family, int n);

// In a process of its own (a benchmark program run with
// ORVAN_BENCH_DRAWINGS=FILE): opens FILE in an editor with a 1024 x 768
// canvas, draws its page whole three times and prints the milliseconds of
// each drawing on one line. Returns the exit status.
int DrawingsOfANewProcess(const char* file);
// Runs that (the same benchmark program) for `file`: the three times in
// milliseconds, or false.
bool DrawingsInANewProcess(const std::string& file, double ms[3]);

// The families and sizes of the size tables.
inline constexpr Family kFamilies[] = {Family::Grid, Family::Random, Family::Real, Family::Legacy};
inline constexpr std::initializer_list<int> kSizes = {1000, 5000, 20000};

// Registers `run` as NAME/FAMILY/N for every family and each size;
// `setup` then sets the unit and the like on each. Returns the number
// registered (for a static initialiser).
using SizedRun = void (*)(benchmark::State& state, Family family, int n);
int RegisterSized(const char* name, SizedRun run,
                  const std::function<void(benchmark::internal::Benchmark*)>& setup,
                  std::initializer_list<int> sizes = kSizes);

}  // namespace orv::bench

// ORVAN_SIZED_BENCHMARK(BM_Name, setup[, sizes]): BM_Name(state, family, n)
// for every family and size.
#define ORVAN_SIZED_BENCHMARK(fn, ...) \
  [[maybe_unused]] static const int fn##_registered = ::orv::bench::RegisterSized(#fn, fn, __VA_ARGS__)
