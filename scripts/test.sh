#!/usr/bin/env bash
# Builds Lumivex with its tests and runs every test (GUI tests on Qt's offscreen platform). Each
# step prints one line; the full output is in build/logs. At the end it prints ctest's summary and
# every failing test with its output, and exits with ctest's status.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
source "$root/scripts/lib/steps.sh"
build="$root/build/test"

# The failing tests' status lines (skipped ones are in the summary) with the end of their output (the last 60 lines each), then
# ctest's summary from the "N% tests passed" line on; the log's last lines when it has no summary.
print_test_report() {
    local log="$1"
    if ! grep -q 'tests passed, ' "$log"; then
        tail -n 20 "$log"
        return
    fi
    awk '
        function flush(first, i) {
            first = n > 60 ? n - 59 : 1
            if (first > 1)
                print "    ... (" first - 1 " earlier lines in the log)"
            for (i = first; i <= n; i++)
                print "    " lines[i]
            n = 0
        }
        /^ *Start +[0-9]+: / { flush(); failing = 0; next }
        /^ *[0-9]+\/[0-9]+ Test +#/ {
            flush()
            failing = /\*\*\*/ && !/\*\*\*Skipped/
            gsub(/\.\.\.+/, "...")
            if (failing)
                print
            next
        }
        /tests passed, / { flush(); failing = 0; summary = 1 }
        summary { if (NF) print; next }
        failing { lines[++n] = $0 }
    ' "$log"
}

"$root/scripts/install-deps.sh"
run_step "Configuring" test-configure \
    cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLUMIVEX_BUILD_TESTS=ON
run_step "Building" test-build cmake --build "$build"

log="$(step_log tests)"
printf 'Running tests ... '
start=$SECONDS
status=0
(cd "$build" && QT_QPA_PLATFORM=offscreen ctest --output-on-failure --no-tests=error -j "$(nproc)") >"$log" 2>&1 ||
    status=$?
if [ "$status" -eq 0 ]; then
    echo "done ($((SECONDS - start)) s)"
else
    echo "failed"
fi
print_test_report "$log"
[ "$status" -eq 0 ] || echo "Tests failed; see $(shown_path "$log")" >&2
exit "$status"
