#!/usr/bin/env bash
# Sets up the machine, builds the editor (optimised, as it is shipped) and
# starts it on the sample diagram. On a machine already set up it installs
# nothing: no root, no network.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/bootstrap.sh
# The editor alone needs no test tools; a build directory the test command
# made keeps its tests.
tests=OFF
if grep -q '^ORVAN_TESTS:BOOL=ON$' build/CMakeCache.txt 2>/dev/null; then tests=ON; fi
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DORVAN_TESTS="$tests"
cmake --build build -j"$(nproc)" --target orvan
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ "${QT_QPA_PLATFORM:-}" != offscreen ]; then
  echo "No display found. Run the editor under a virtual display, e.g.:" >&2
  echo "  xvfb-run -a build/bin/orvan build/bin/sample.ov1" >&2
  exit 1
fi
sample=build/bin/sample.ov1
if [ -f "$sample" ]; then
  exec build/bin/orvan "$sample"
fi
exec build/bin/orvan
