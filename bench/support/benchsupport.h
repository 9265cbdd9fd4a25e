// Shared pieces of the benchmarks: the headless application, editors
// holding generated diagrams, and generated diagram files.
#pragma once

#include <memory>
#include <string>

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

// An editor holding the generated diagram of n objects (made once per n and
// kept), with a 1024 x 768 screen surface that the canvas repaints into as
// the editor's canvas window would.
Editor& DiagramEditor(int n);

// The generated diagram of n objects saved as a file in ScratchDir() (made
// once per n); returns its path.
const std::string& DiagramFile(int n);

// The sizes every benchmark runs at.
#define ORVAN_BENCH_SIZES Arg(100)->Arg(1000)->Arg(5000)

}  // namespace orv::bench
