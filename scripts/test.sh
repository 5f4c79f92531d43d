#!/usr/bin/env bash
# Builds Lumivex with its tests and runs every test (GUI tests on Qt's offscreen platform). Each
# step prints one line; the full output is in build/logs. At the end it prints ctest's summary and
# every failing test with its output, and exits with ctest's status.
#
# scripts/test.sh --sanitize builds everything with AddressSanitizer and UndefinedBehaviorSanitizer
# in build/sanitize instead and runs the same tests there: any memory fault, leak or undefined
# behaviour fails the test that caused it. Several times slower; meant for before a release.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
source "$root/scripts/lib/steps.sh"

sanitize=0
case "${1-}" in
"") ;;
--sanitize) sanitize=1 ;;
*)
    echo "usage: scripts/test.sh [--sanitize]" >&2
    exit 2
    ;;
esac

build="$root/build/test"
# Line tables only (-g1): a failing test's backtrace still names functions and lines, and the build
# takes a quarter less time than with full debug information.
configure_args=(-DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG")
ctest_args=()
log_prefix=test
tests_log=tests
if [ "$sanitize" -eq 1 ]; then
    build="$root/build/sanitize"
    configure_args+=(-DLUMIVEX_SANITIZE=ON)
    command -v ccache >/dev/null && configure_args+=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
    # A generous cap: the slowest tests take a minute or two under the checks; a hang still fails.
    ctest_args=(--timeout 1500)
    log_prefix=sanitize
    tests_log=sanitize-tests
    # Set for the build too: it runs the test programs to list their tests.
    export ASAN_OPTIONS="detect_leaks=1"
    export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
    export LSAN_OPTIONS="suppressions=$root/scripts/lsan.supp"
fi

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
run_step "Configuring" "$log_prefix-configure" \
    cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLUMIVEX_BUILD_TESTS=ON \
    "${configure_args[@]}"
run_step "Building" "$log_prefix-build" cmake --build "$build"

log="$(step_log "$tests_log")"
printf 'Running tests ... '
start=$SECONDS
status=0
(cd "$build" && QT_QPA_PLATFORM=offscreen ctest --output-on-failure --no-tests=error -j "$(nproc)" "${ctest_args[@]}") >"$log" 2>&1 ||
    status=$?
if [ "$status" -eq 0 ]; then
    echo "done ($((SECONDS - start)) s)"
else
    echo "failed"
fi
print_test_report "$log"
[ "$status" -eq 0 ] || echo "Tests failed; see $(shown_path "$log")" >&2
exit "$status"
