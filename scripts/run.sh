#!/usr/bin/env bash
# Builds Lumivex (release) and starts it from its build folder, which holds its data files. Each
# step prints one line; the full output is in build/logs.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
source "$root/scripts/lib/steps.sh"
build="$root/build/release"

"$root/scripts/install-deps.sh"
run_step "Configuring" release-configure \
    cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DLUMIVEX_BUILD_TESTS=OFF
run_step "Building" release-build cmake --build "$build" --target lumivex lumivex-key
echo "Starting Lumivex"
exec "$build/src/app/lumivex"
