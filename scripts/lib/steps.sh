# shellcheck shell=bash
# Helpers for the build scripts, sourced by them: each step prints one line and keeps its whole
# output in build/logs/<name>.log, so a failure can be read in full. Expects `root` (the checkout).

log_dir="${root:?}/build/logs"

# The path as it is easiest to read: relative to the current folder when it lies inside it.
shown_path() {
    case "$1" in
    "$PWD"/*) echo "${1#"$PWD"/}" ;;
    *) echo "$1" ;;
    esac
}

# The log file of a step, its folder made.
step_log() {
    mkdir -p "$log_dir"
    echo "$log_dir/$1.log"
}

# run_step <label> <log name> <command...>: runs the command with its output in the log. On failure
# prints the log's last lines and its name, and ends the script with the command's status.
run_step() {
    local label="$1" log
    log="$(step_log "$2")"
    shift 2
    printf '%s ... ' "$label"
    local start=$SECONDS status=0
    "$@" >"$log" 2>&1 || status=$?
    if [ "$status" -eq 0 ]; then
        echo "done ($((SECONDS - start)) s)"
        return 0
    fi
    echo "failed"
    tail -n 20 "$log" | sed 's/^/    /'
    echo "$label failed; see $(shown_path "$log")" >&2
    exit "$status"
}
