#!/usr/bin/env bash
# Installs what is missing, builds everything and runs the whole test suite under a virtual X server,
# then runs the window tests again in a Debug build, where JUCE's assertions and leak detector are live.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/deps.sh --test
scripts/build.sh

run_under_x() {
    xvfb-run -a -s "-screen 0 1920x1080x24" "$@"
}

run_under_x ctest --test-dir build --output-on-failure -j "$(nproc)"

# Debug: only what the window tests load (the bundles and the test host).
cmake -S . -B build-debug -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTAVORIN_BUILD_BENCHMARKS=OFF
cmake --build build-debug --target tavorin_gui_tests
run_under_x ctest --test-dir build-debug --output-on-failure -L window
