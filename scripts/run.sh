#!/usr/bin/env bash
# Builds Lumivex (release) and starts it from its build folder, which holds its data files.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/install-deps.sh"
cmake -S "$root" -B "$root/build/release" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DLUMIVEX_BUILD_TESTS=OFF >/dev/null
cmake --build "$root/build/release" --target lumivex
exec "$root/build/release/src/app/lumivex"
