#!/usr/bin/env bash
# Builds the benchmarks into build/ (ORVAN_BENCH=ON) and runs every
# benchmark program (build/bench/bench_*) on generated diagrams of 100,
# 1,000 and 5,000 objects, printing the median of 10 repetitions of each.
# Extra arguments go to Google Benchmark, e.g.
#   scripts/bench.sh --benchmark_filter=WholeRedraw
# Then the editor's peak memory with a generated diagram of 5,000 objects
# open (orvan --quit-after-open, as /usr/bin/time reports it). Not part of
# the test run. bench/README.md keeps the latest figures.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/bootstrap.sh --tests
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORVAN_BENCH=ON
cmake --build build -j"${JOBS:-$(nproc)}" --target orvan_benchmarks
export QT_QPA_PLATFORM=offscreen
echo "cores: $(nproc)"
for program in build/bench/bench_*; do
  "$program" --benchmark_repetitions=10 --benchmark_report_aggregates_only=true \
    --benchmark_display_aggregates_only=true "$@" 2>&1 | grep -E '^(BM_.*_median|Run on|Load Average)' || true
done

diagram=$(mktemp --suffix=.ov1)
trap 'rm -f "$diagram"' EXIT
build/bench/orvan_gendiagram 5000 "$diagram" 2>/dev/null
for run in 1 2 3; do
  /usr/bin/time -f "editor with 5,000 objects open: maximum resident set size %M KB, %e s" \
    build/bin/orvan --quit-after-open "$diagram"
done
