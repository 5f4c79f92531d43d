#!/usr/bin/env bash
# Builds Lumivex with its tests and runs every test (GUI tests on Qt's offscreen platform).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/install-deps.sh"
cmake -S "$root" -B "$root/build/test" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DLUMIVEX_BUILD_TESTS=ON >/dev/null
cmake --build "$root/build/test"
cd "$root/build/test"
QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j "$(nproc)"
