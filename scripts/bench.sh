#!/usr/bin/env bash
# Builds the benchmarks (release) and runs them; extra arguments go to Google Benchmark.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/install-deps.sh"
cmake -S "$root" -B "$root/build/bench" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DLUMIVEX_BUILD_TESTS=OFF -DLUMIVEX_BUILD_BENCHMARKS=ON >/dev/null
cmake --build "$root/build/bench"
for b in "$root"/build/bench/bench/*_bench; do
    "$b" "$@"
done
