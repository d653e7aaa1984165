#!/usr/bin/env bash
# Installs what is missing, builds everything and runs the whole test suite under a virtual X server,
# makes the Debian package and checks it with lintian, then runs the whole suite again in a Debug
# build with AddressSanitizer and UndefinedBehaviorSanitizer (build-sanitize), where any sanitizer
# report, JUCE assertion or JUCE leak report fails a test.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/deps.sh --test
scripts/build.sh

run_under_x() {
    xvfb-run -a -s "-screen 0 1920x1080x24" "$@"
}

run_under_x ctest --test-dir build --output-on-failure -j "$(nproc)"

# The Debian package and the portable archive from that build, and lintian's verdict on the package.
package=$(scripts/package.sh | grep '\.deb$')
lintian --fail-on error,warning "$package"

# Sanitized Debug build: only the test binaries and what they load or run.
cmake -S . -B build-sanitize -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTAVORIN_SANITIZE=ON -DTAVORIN_BUILD_BENCHMARKS=OFF
cmake --build build-sanitize --target tavorin_test_suite
run_under_x ctest --test-dir build-sanitize --output-on-failure -j "$(nproc)"
