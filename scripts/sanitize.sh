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
# Qt's GLib event loop leaves GLib threads whose dynamic thread-local
# storage the leak checker's tracer cannot read ("LeakSanitizer has
# encountered a fatal error"); Qt's own event loop has none.
export QT_NO_GLIB=1
ctest --test-dir build-asan --output-on-failure -j"$jobs"
