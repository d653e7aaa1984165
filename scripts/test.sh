#!/usr/bin/env bash
# The whole test command, in four stages (each prints how long it took):
#  1. Release: installs what is missing, builds everything and runs the whole suite under a virtual
#     X server; makes the Debian package and checks it with lintian.
#  2. AddressSanitizer and UndefinedBehaviorSanitizer (build-sanitize, Debug at -O1): the whole
#     suite again, where any sanitizer report, JUCE assertion or JUCE leak report fails a test.
#  3. Fuzzing (build-fuzz, Clang): each fuzz target of tests/fuzz for FUZZ_SECONDS (default 60),
#     one per core at a time.
#  4. ThreadSanitizer (build-tsan): the tests where threads meet (the load stress tests, the hosted
#     bundles, the hosted editors with audio or automation running); any report fails the test.
set -euo pipefail
cd "$(dirname "$0")/.."

stage_started=$SECONDS
stage_done() {
    echo "== stage '$1' took $(( (SECONDS - stage_started) / 60 )) min $(( (SECONDS - stage_started) % 60 )) s"
    stage_started=$SECONDS
}

run_under_x() {
    xvfb-run -a -s "-screen 0 1920x1080x24" "$@"
}

scripts/deps.sh --test
scripts/build.sh
run_under_x ctest --test-dir build --output-on-failure -j "$(nproc)"

# The Debian package and the portable archive from that build, and lintian's verdict on the package.
package=$(scripts/package.sh | grep '\.deb$')
lintian --fail-on error,warning "$package"
stage_done release

# Only the test binaries and what they load or run. Debug keeps JUCE's assertions; -O1 (which
# AddressSanitizer's documentation advises for speed) and line tables halve the build and the runs.
cmake -S . -B build-sanitize -G Ninja -DCMAKE_BUILD_TYPE=Debug "-DCMAKE_CXX_FLAGS_DEBUG=-O1 -g1" \
    "-DCMAKE_C_FLAGS_DEBUG=-O1 -g1" -DTAVORIN_SANITIZE=ON -DTAVORIN_BUILD_BENCHMARKS=OFF
cmake --build build-sanitize --target tavorin_test_suite
run_under_x ctest --test-dir build-sanitize --output-on-failure -j "$(nproc)"
stage_done sanitize

# Optimised a little and with line tables only, which is quicker to build than scripts/fuzz.sh's own.
CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -g1 -DNDEBUG" "-DCMAKE_C_FLAGS_RELWITHDEBINFO=-O1 -g1 -DNDEBUG" \
    -DTAVORIN_FUZZ=ON -DTAVORIN_BUILD_TESTS=OFF -DTAVORIN_BUILD_BENCHMARKS=OFF
scripts/fuzz.sh "${FUZZ_SECONDS:-60}"
stage_done fuzz

# Debug at -O1 with line tables, as the sanitized build above.
cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=Debug "-DCMAKE_CXX_FLAGS_DEBUG=-O1 -g1" \
    "-DCMAKE_C_FLAGS_DEBUG=-O1 -g1" -DTAVORIN_SANITIZE_THREADS=ON -DTAVORIN_BUILD_BENCHMARKS=OFF
cmake --build build-tsan --target tavorin_stress_tests tavorin_host_tests tavorin_gui_tests
# Of the hosted editors, those where audio or automation meets the window across threads: under
# ThreadSanitizer each window test takes 15 to 90 s. Allocations are counted by the two builds above
# (here JUCE's LV2 host, not the bundle, once allocated in 320 blocks).
run_under_x ctest --test-dir build-tsan --output-on-failure -j "$(nproc)" \
    -R '^(LoadStress|Lv2DescriptionTest|HostedLv2Choices|Bundles/HostedPlugin|Bundles/HostedEditor\.(AHundredEditors|TheHostHearsTheLatency|HostAutomationMoves))'
stage_done threads
