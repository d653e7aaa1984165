#!/usr/bin/env bash
# Builds the libFuzzer targets with Clang and runs each for SECONDS (default 60), one after another.
# The build is build-fuzz (optimised, configured here when missing), or the already configured
# folder named by TAVORIN_FUZZ_BUILD. Each target's corpus
# lives in <build>/corpus/<target>, seeded by the target itself with files the product makes; a
# crash or hang stops the run and is left as crash-*/timeout-* in <build>/findings.
# Usage: scripts/fuzz.sh [SECONDS] [TARGET...]
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-60}
shift || true
build=${TAVORIN_FUZZ_BUILD:-build-fuzz}

if [ ! -f "$build/CMakeCache.txt" ]; then
    CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DTAVORIN_FUZZ=ON -DTAVORIN_BUILD_TESTS=OFF -DTAVORIN_BUILD_BENCHMARKS=OFF > /dev/null
fi

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
    mapfile -t targets < <(cmake --build "$build" --target help | sed -n 's/^\(tavorin_fuzz_[a-z0-9_]*\):.*/\1/p' | grep -v '^tavorin_fuzz_targets$')
fi
cmake --build "$build" --target "${targets[@]}"

mkdir -p "$build/findings"
for target in "${targets[@]}"; do
    corpus="$build/corpus/$target"
    mkdir -p "$corpus"
    echo "== $target: ${seconds} s"
    TAVORIN_FUZZ_SEEDS="$corpus" "$build/tests/fuzz/$target" "$corpus" \
        -max_total_time="$seconds" -timeout=10 -rss_limit_mb=4096 -print_final_stats=1 \
        -artifact_prefix="$build/findings/$target-" 2>&1 | grep -v '^#[0-9]*	\(NEW\|REDUCE\|pulse\)'
done
