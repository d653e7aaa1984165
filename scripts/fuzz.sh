#!/usr/bin/env bash
# Builds the libFuzzer targets with Clang (build-fuzz) and runs each for SECONDS (default 60).
# Each target's corpus lives in build-fuzz/corpus/<target>, seeded by the target itself with files
# the product makes; a crash or hang is left as crash-*/timeout-* in build-fuzz/findings.
# Usage: scripts/fuzz.sh [SECONDS] [TARGET...]
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-60}
shift || true

CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DTAVORIN_FUZZ=ON -DTAVORIN_BUILD_TESTS=OFF -DTAVORIN_BUILD_BENCHMARKS=OFF > /dev/null
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
    mapfile -t targets < <(cmake --build build-fuzz --target help | sed -n 's/^\(tavorin_fuzz_[a-z0-9_]*\):.*/\1/p')
fi
cmake --build build-fuzz --target "${targets[@]}"

mkdir -p build-fuzz/findings
for target in "${targets[@]}"; do
    corpus="build-fuzz/corpus/$target"
    mkdir -p "$corpus"
    echo "== $target: ${seconds} s"
    TAVORIN_FUZZ_SEEDS="$corpus" "build-fuzz/tests/fuzz/$target" "$corpus" \
        -max_total_time="$seconds" -timeout=10 -rss_limit_mb=4096 -print_final_stats=1 \
        -artifact_prefix="build-fuzz/findings/$target-"
done
