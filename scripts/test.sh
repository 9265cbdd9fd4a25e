#!/usr/bin/env bash
# Sets up the machine, builds everything with AddressSanitizer and
# UndefinedBehaviorSanitizer in build-asan/ and runs all tests headless.
# A failed test or any sanitizer report fails the run. (The editor the
# user starts is built in build/ by scripts/run.sh.)
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/bootstrap.sh --tests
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
if ctest --test-dir build-asan --output-on-failure -j"$jobs"; then
  exit 0
fi
# The leak checker's tracer itself crashes in some test programs while it
# reads a thread's dynamic thread-local storage ("Tracer caught signal 11",
# "LeakSanitizer has encountered a fatal error"): a fault of the runtime
# with this C library, which moves from program to program as the code
# changes. A test that failed so runs once more, and when the tracer fails
# again it runs without the leak check (the address and undefined-behaviour
# checks stay on); each such test is named in the log. Any other failure
# fails the run, also when the test would pass a second time.
tmp=build-asan/Testing/Temporary
cp "$tmp/LastTest.log" "$tmp/FirstRun.log"
cp "$tmp/LastTestsFailed.log" "$tmp/FirstRunFailed.log"
status=0
while IFS=: read -r _ name; do
  [ -n "$name" ] || continue
  # The test's output in the first run.
  first=$(awk -v name="$name" '$2 == "Test:" && $3 == name { on = 1 } on { print } on && /^<end of output>$/ { exit }' \
    "$tmp/FirstRun.log")
  if ! grep -q "LeakSanitizer has encountered a fatal error" <<<"$first"; then
    echo "sanitize: $name failed"
    status=1
    continue
  fi
  pattern="^${name//./\\.}\$"
  if output=$(ctest --test-dir build-asan --output-on-failure -R "$pattern" 2>&1); then
    echo "sanitize: $name: the leak checker's tracer failed; the test passed when run again"
    continue
  fi
  if grep -q "LeakSanitizer has encountered a fatal error" <<<"$output"; then
    echo "sanitize: $name: the leak checker's tracer failed twice; running it without the leak check"
    ASAN_OPTIONS="$ASAN_OPTIONS:detect_leaks=0" ctest --test-dir build-asan --output-on-failure \
      -R "$pattern" || status=1
  else
    echo "$output"
    status=1
  fi
done < "$tmp/FirstRunFailed.log"
exit $status
