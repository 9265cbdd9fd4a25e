#!/usr/bin/env bash
# The drawing shared out to threads under ThreadSanitizer: builds, with
# clang -fsanitize=thread in build-tsan/, only what the tests of that
# drawing need (the test programs of the redraw and of the objects, and the
# program they run), and runs those tests: the bands of a whole drawing and
# the texts prepared on worker threads. A data race (or any other report)
# fails the run. Qt and the system's font libraries are not built with the
# sanitizer; what they do between themselves is not seen (scripts/tsan.supp).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/bootstrap.sh --tests
jobs="${JOBS:-$(nproc)}"
flags="-fsanitize=thread -O1 -g1 -DNDEBUG"
CC=clang CXX=clang++ cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORVAN_TESTS=ON \
  -DCMAKE_C_FLAGS_RELWITHDEBINFO="$flags" -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="$flags" \
  -DCMAKE_EXE_LINKER_FLAGS=-fsanitize=thread -DCMAKE_SHARED_LINKER_FLAGS=-fsanitize=thread \
  -DCMAKE_DISABLE_PRECOMPILE_HEADERS=ON
export QT_QPA_PLATFORM=offscreen
# Every report fails the run, the program's as well as a test's (the
# export the tests run is this build's too, and so is the generator of the
# program directory the build runs).
export TSAN_OPTIONS="halt_on_error=1 exitcode=66 second_deadlock_stack=1 suppressions=$PWD/scripts/tsan.supp"
cmake --build build-tsan -j"$jobs" --target tests_render tests_objects
# The sanitizer needs the address space laid out as it expects: without
# address randomisation when the kernel randomises more bits than it knows.
run=()
if [ "$(cat /proc/sys/vm/mmap_rnd_bits 2>/dev/null || echo 28)" -gt 28 ] && command -v setarch >/dev/null; then
  run=(setarch "$(uname -m)" -R)
fi
"${run[@]}" build-tsan/tests/tests_render
# (Without the case that runs the program in child processes: the
# sanitizer's runtime of this clang fails its own check when a process with
# threads forks.)
"${run[@]}" build-tsan/tests/tests_objects --gtest_filter='TextPreparing.*:-TextPreparing.*WithAndWithoutWorkerThreads'
