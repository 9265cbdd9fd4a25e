#!/usr/bin/env bash
# Builds the libFuzzer targets (clang, in build-fuzz/) and runs each for a
# given time, seeded with the default program directory and generated
# diagrams:
#
#   scripts/fuzz.sh [SECONDS] [TARGET...]
#
# SECONDS defaults to 60 per target; TARGETs are the fuzz programs
# (bitmap_fuzz, diagramfile_fuzz, ...), all by default. The corpus grows in
# build-fuzz/corpus/TARGET and is kept between runs; an input that makes a
# target fail is saved in build-fuzz/artifacts/TARGET and fails the run.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"
shift || true
scripts/bootstrap.sh --tests
jobs="${JOBS:-$(nproc)}"

# Leaks in the system's fontconfig are not ours; a slow input is a finding
# only when one run takes longer than 10 seconds.
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1}"
export LSAN_OPTIONS="suppressions=$PWD/scripts/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export QT_QPA_PLATFORM=offscreen

CC=clang-14 CXX=clang++-14 cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DORVAN_FUZZ=ON -DORVAN_TESTS=OFF
# (The program directory's generator runs during the build, instrumented.)
ASAN_OPTIONS=detect_leaks=0 cmake --build build-fuzz -j"$jobs" --target orvan_fuzz

# Seeds: a fresh program directory and generated diagrams and templates.
seeds=build-fuzz/seeds
rm -rf "$seeds"
ASAN_OPTIONS=detect_leaks=0 build-fuzz/fuzz/fuzz_seeds "$seeds"

if [ $# -eq 0 ]; then
  set -- $(cd build-fuzz/fuzz && ls | grep '_fuzz$')
fi
status=0
for target in "$@"; do
  corpus=build-fuzz/corpus/$target
  artifacts=build-fuzz/artifacts/$target
  mkdir -p "$corpus" "$artifacts" "$seeds/$target"
  log=build-fuzz/$target.log
  echo "== $target for ${seconds}s"
  if ! build-fuzz/fuzz/$target -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
      -print_final_stats=1 -artifact_prefix="$artifacts/" "$corpus" "$seeds/$target" > "$log" 2>&1; then
    echo "$target FAILED; input and log:"
    ls -l "$artifacts"
    tail -n 60 "$log"
    status=1
  else
    grep -E "^(Done|stat::number_of_executed_units|stat::peak_rss_mb)" "$log" || true
  fi
done
exit $status
