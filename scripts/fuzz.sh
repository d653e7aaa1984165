#!/usr/bin/env bash
# Builds the libFuzzer targets with Clang and runs each for SECONDS (default 60), as many at once as
# there are cores (each target is one process on one core). The build is build-fuzz (optimised,
# configured here when missing), or the already configured folder named by TAVORIN_FUZZ_BUILD.
# Each target's corpus lives in <build>/corpus/<target>, seeded by the target itself with files the
# product makes; a crash or hang stops that target, fails the run, and is left as crash-*/timeout-*
# in <build>/findings. Each target's output is printed whole when it ends.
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

mkdir -p "$build/findings" "$build/logs"

fuzz() {
    local target=$1 corpus="$build/corpus/$1"
    mkdir -p "$corpus"
    TAVORIN_FUZZ_SEEDS="$corpus" "$build/tests/fuzz/$target" "$corpus" \
        -max_total_time="$seconds" -timeout=10 -rss_limit_mb=4096 -print_final_stats=1 \
        -artifact_prefix="$build/findings/$target-" > "$build/logs/$target.log" 2>&1
}

# Finishes the oldest running target: prints its output (without the corpus's growth) and its verdict.
declare -a running=() names=()
failed=0
finish_oldest() {
    local status=0
    wait "${running[0]}" || status=$?
    echo "== ${names[0]}: ${seconds} s$([ "$status" -eq 0 ] || echo ", FAILED (exit $status)")"
    grep -v '^#[0-9]*	\(NEW\|REDUCE\|pulse\)' "$build/logs/${names[0]}.log" || true
    [ "$status" -eq 0 ] || failed=1
    running=("${running[@]:1}")
    names=("${names[@]:1}")
}

for target in "${targets[@]}"; do
    [ ${#running[@]} -lt "$(nproc)" ] || finish_oldest
    fuzz "$target" &
    running+=("$!")
    names+=("$target")
done
while [ ${#running[@]} -gt 0 ]; do
    finish_oldest
done
exit "$failed"
