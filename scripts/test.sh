#!/usr/bin/env bash
# Sets up the machine, builds everything and runs all tests headless.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/bootstrap.sh --tests
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORVAN_TESTS=ON
cmake --build build -j"$(nproc)"
export QT_QPA_PLATFORM=offscreen
ctest --test-dir build --output-on-failure -j"$(nproc)"
