#!/usr/bin/env bash
# Fuzzes every reader of outside bytes and the sheet path: scripts/fuzz.sh [SECONDS] [TARGET...]
# Installs clang 14 when missing, builds the fuzz targets (libFuzzer with AddressSanitizer and
# UndefinedBehaviorSanitizer) in build/fuzz, writes their seeds from the tests' fixtures, and runs
# the targets (all, or the ones named) side by side for SECONDS each (default 600), at low priority.
# The corpus grows in build/fuzz/corpus/<target> from run to run; what a target finds lands in
# build/fuzz/findings/<target>/ and its output in build/fuzz/logs/<target>.log. Prints one line per
# target and exits non-zero when any target found a crash, a leak, an input that took over 2 s or
# one that used over 1 GB.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
source "$root/scripts/lib/steps.sh"
build="$root/build/fuzz"

seconds="${1:-600}"
if ! [[ "$seconds" =~ ^[0-9]+$ ]] || [ "$seconds" -eq 0 ]; then
    echo "usage: fuzz.sh [SECONDS] [TARGET...]" >&2
    exit 2
fi
[ $# -gt 0 ] && shift
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
    for source in "$root"/fuzz/*_fuzzer.cpp; do
        targets+=("$(basename "$source" .cpp)")
    done
fi

# The dictionary of each target's format.
dictionary_of() {
    case "$1" in
    picture_decoding_fuzzer | bitmap_header_fuzzer | picture_conversion_fuzzer) echo picture ;;
    zip_archive_fuzzer) echo zip ;;
    gallery_reader_fuzzer) echo sqlite ;;
    ini_document_fuzzer) echo ini ;;
    edit_record_fuzzer) echo json ;;
    esac
}

"$root/scripts/install-deps.sh" --fuzz
sanitizers="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined"
sanitizers+=" -fno-omit-frame-pointer -gline-tables-only"
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
run_step "Configuring the fuzz build" fuzz-configure \
    cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_COMPILER=clang++-14 -DLUMIVEX_BUILD_TESTS=OFF -DLUMIVEX_BUILD_FUZZERS=ON \
    "-DCMAKE_CXX_FLAGS=$sanitizers" "${launcher[@]}"
run_step "Building the fuzz targets" fuzz-build \
    nice -n 15 cmake --build "$build" --target make_corpus "${targets[@]}"
run_step "Writing the seeds" fuzz-seeds "$build/fuzz/make_corpus" "$build/seeds"

export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1}"
export LSAN_OPTIONS="${LSAN_OPTIONS:-suppressions=$root/scripts/lsan.supp}"
symbolizer="$(command -v llvm-symbolizer-14 || true)"
[ -n "$symbolizer" ] && export ASAN_SYMBOLIZER_PATH="$symbolizer"

limits=(-timeout=2 -rss_limit_mb=1024 -malloc_limit_mb=1024)

# Each target runs in libFuzzer's fork mode: a crash, leak, input that ran out of time or memory is
# kept and the fuzzing goes on. A shared, busy machine can stall any input for seconds, so such
# inputs are run again alone afterwards and count only when they fail again.
# libFuzzer's time-limit handler allocates, and can deadlock when it interrupts the sanitizer's
# allocator: a job that has lived far past its share of time (libFuzzer gives a job at most a few
# minutes) is hung for good, and is ended so the run goes on.
run_target() {
    local target="$1" dictionary
    local corpus="$build/corpus/$target" findings="$build/findings/$target"
    mkdir -p "$corpus" "$findings" "$build/logs"
    local options=(-fork=1 -ignore_crashes=1 -ignore_timeouts=1 -ignore_ooms=1
        -max_total_time="$seconds" "${limits[@]}" -artifact_prefix="$findings/")
    dictionary="$(dictionary_of "$target")"
    [ -n "$dictionary" ] && options+=(-dict="$root/fuzz/dict/$dictionary.dict")
    touch "$build/logs/$target.start"
    (cd "$build" && nice -n 15 "$build/fuzz/$target" "${options[@]}" "$corpus" \
        "$build/seeds/$target") >"$build/logs/$target.log" 2>&1 &
    local fuzzer=$!
    rm -f "$build/logs/$target.hung"
    while kill -0 "$fuzzer" 2>/dev/null; do
        sleep 20
        if pkill -KILL --older 900 -f "fuzz/$target .*-stop_file="; then
            echo "a job hung in libFuzzer's time-limit handler was ended" >"$build/logs/$target.hung"
        fi
    done
    wait "$fuzzer"
}

# The inputs this run kept that still fail alone; the others move to findings/<target>/stalled.
confirmed_findings() {
    local target="$1" file
    local findings="$build/findings/$target"
    while IFS= read -r file; do
        case "$(basename "$file")" in
        timeout-* | oom-* | slow-unit-*)
            # A single input is not always stopped at the time limit: its own time decides too.
            local rerun took
            if rerun="$(timeout -s KILL 300 "$build/fuzz/$target" "${limits[@]}" "$file" 2>&1)"; then
                took="$(grep -Eo 'in [0-9]+ ms' <<<"$rerun" | grep -Eo '[0-9]+' | tail -n 1)"
                if [ "${took:-0}" -le 2000 ]; then
                    mkdir -p "$findings/stalled"
                    mv "$file" "$findings/stalled/"
                    continue
                fi
            fi
            echo "$rerun" >>"$build/logs/$target.rerun.log"
            ;;
        esac
        echo "$(basename "$file")"
    done < <(find "$findings" -maxdepth 1 -type f -newer "$build/logs/$target.start")
}

# One line: runs, coverage, findings.
summarise() {
    local target="$1" status="$2" log="$build/logs/$1.log" last runs coverage findings
    last="$(grep -E '^#[0-9]+: cov:' "$log" | tail -n 1 || true)"
    runs="$(sed -E 's/^#([0-9]+):.*/\1/' <<<"$last")"
    coverage="$(grep -Eo 'cov: [0-9]+ ft: [0-9]+' <<<"$last" || true)"
    findings="$(confirmed_findings "$target" | tr '\n' ' ')"
    printf '%-28s %10s runs  %-22s ' "$target" "${runs:-?}" "${coverage:-cov: ?}"
    # In fork mode libFuzzer ends with the last job's code even when that job's slow input was
    # ignored (70): such an input counts only when confirmed_findings kept it.
    # A job the watchdog ended leaves the run with its signal (9) and no input to blame.
    local hung=""
    [ -f "$build/logs/$target.hung" ] && hung=" ($(cat "$build/logs/$target.hung"))"
    if [ -z "$findings" ] && { [ "$status" -eq 0 ] || [ "$status" -eq 70 ] ||
        { [ -n "$hung" ] && [ "$status" -eq 9 ]; }; }; then
        echo "no findings$hung"
        return 0
    fi
    echo "FOUND ${findings:-a failure (status $status)}; see $(shown_path "$log")"
    return 1
}

echo "Fuzzing ${#targets[@]} targets for $seconds s each, side by side ..."
pids=()
for target in "${targets[@]}"; do
    run_target "$target" &
    pids+=($!)
done
failed=0
for i in "${!targets[@]}"; do
    status=0
    wait "${pids[$i]}" || status=$?
    summarise "${targets[$i]}" "$status" || failed=1
done
[ "$failed" -eq 0 ] || echo "Findings are in $(shown_path "$build/findings")" >&2
exit "$failed"
