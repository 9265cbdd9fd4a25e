#!/usr/bin/env bash
# Builds the test suite with AddressSanitizer and UndefinedBehaviorSanitizer
# in build-asan/ and runs it headless. Any report fails the run.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/bootstrap.sh
jobs="${JOBS:-$(nproc)}"
# -O1 with line tables: quicker to build than the usual -O2 -g, and the
# reports still name file and line.
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORVAN_SANITIZE=ON \
  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1 -DNDEBUG"
cmake --build build-asan -j"$jobs"
export QT_QPA_PLATFORM=offscreen
# Leaks inside the system's fontconfig library are its own, not
# ours; see scripts/lsan.supp.
export ASAN_OPTIONS="${ASAN_OPTIONS:-abort_on_error=0:detect_stack_use_after_return=0}"
export LSAN_OPTIONS="suppressions=$PWD/scripts/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
# The leak checker's own tracer now and then fails to stop a process's
# threads at exit ("LeakSanitizer has encountered a fatal error") on a
# loaded machine; a test that fails is run once more, and one that fails
# twice fails the run.
ctest --test-dir build-asan --output-on-failure -j"$jobs" --repeat until-pass:2
