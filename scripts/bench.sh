#!/usr/bin/env bash
# Builds the benchmarks (release) and runs them; extra arguments go to Google Benchmark. The build
# prints one line a step (full output in build/logs); the benchmarks print their results.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
source "$root/scripts/lib/steps.sh"
build="$root/build/bench"

"$root/scripts/install-deps.sh" --bench
run_step "Configuring" bench-configure \
    cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DLUMIVEX_BUILD_TESTS=OFF -DLUMIVEX_BUILD_BENCHMARKS=ON
run_step "Building" bench-build cmake --build "$build"
for b in "$build"/bench/*_bench; do
    "$b" "$@"
done
