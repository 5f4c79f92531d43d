#!/usr/bin/env bash
# The guest server beside nginx, sending the same 3 MB JPEG (the booth photo) over loopback:
# `wrk -t2 -c50 -d10s` against each in one run, and the guest server's resident memory (VmRSS)
# idle and at its highest under the load. Targets: at least 0.5x nginx's requests a second, and
# less than 30 MB more memory under the load than idle.
#
# Usage: bench/guest_vs_nginx.sh [seconds]   (default 10; run by hand, not by the tests)
# Builds guest_server_bench_server in build/bench (release); needs nginx-light and wrk
# (scripts/install-deps.sh --bench). nginx runs as the current user from a temporary prefix with
# its own configuration, pid file and logs, on a port of its own; everything is removed at the end.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
source "$root/scripts/lib/steps.sh"
build="$root/build/bench"
seconds="${1:-10}"
case "$seconds" in
'' | *[!0-9]*)
    echo "usage: bench/guest_vs_nginx.sh [seconds]" >&2
    exit 2
    ;;
esac

"$root/scripts/install-deps.sh" --bench
run_step "Configuring" bench-configure \
    cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DLUMIVEX_BUILD_TESTS=OFF -DLUMIVEX_BUILD_BENCHMARKS=ON
run_step "Building guest_server_bench_server" bench-build-guest \
    cmake --build "$build" --target guest_server_bench_server

work="$(mktemp -d)"
server_pid=""
nginx_pid=""
cleanup() {
    [ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null && wait "$server_pid" 2>/dev/null
    if [ -n "$nginx_pid" ]; then
        kill -QUIT "$nginx_pid" 2>/dev/null || true
        for _ in $(seq 50); do kill -0 "$nginx_pid" 2>/dev/null || break; sleep 0.1; done
    fi
    rm -rf "$work"
}
trap cleanup EXIT

rss_kb() {
    awk '/^VmRSS:/ { print $2 }' "/proc/$1/status"
}

# The guest server, fed by a pipe: it stops when the pipe closes or at SIGTERM.
coproc GUEST { exec "$build/bench/guest_server_bench_server" "$work"; }
server_pid=$GUEST_PID
read -r guest_port guest_path <&"${GUEST[0]}"
guest_url="http://127.0.0.1:$guest_port$guest_path"

# nginx on a free port of its own, serving the same bytes from the temporary prefix.
nginx_port="$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')"
mkdir -p "$work/www" "$work/logs"
cp "$work/photo.jpg" "$work/www/photo.jpg"
user_line=""
# nginx's workers leave root for "nobody" unless told otherwise; they run as the current user.
[ "$(id -u)" -eq 0 ] && user_line="user root;"
cat >"$work/nginx.conf" <<EOF
$user_line
worker_processes 2;
pid $work/nginx.pid;
error_log $work/logs/error.log;
events { worker_connections 1024; }
http {
    access_log off;
    sendfile on;
    tcp_nopush on;
    client_body_temp_path $work/body;
    proxy_temp_path $work/proxy;
    fastcgi_temp_path $work/fastcgi;
    uwsgi_temp_path $work/uwsgi;
    scgi_temp_path $work/scgi;
    types { image/jpeg jpg; }
    server {
        listen 127.0.0.1:$nginx_port reuseport;
        root $work/www;
    }
}
EOF
nginx="$(command -v nginx || echo /usr/sbin/nginx)"
"$nginx" -p "$work" -c "$work/nginx.conf" -e "$work/logs/error.log"
for _ in $(seq 50); do [ -s "$work/nginx.pid" ] && break; sleep 0.1; done
nginx_pid="$(cat "$work/nginx.pid")"
nginx_url="http://127.0.0.1:$nginx_port/photo.jpg"

# Both send the very same bytes.
for url in "$guest_url" "$nginx_url"; do
    curl -sf "$url" | cmp -s - "$work/photo.jpg" || { echo "$url does not send photo.jpg" >&2; exit 1; }
done
photo_bytes="$(stat -c %s "$work/photo.jpg")"

idle_kb="$(rss_kb "$server_pid")"
peak_kb="$idle_kb"
echo "Photo: $photo_bytes bytes; $(nproc) cores; wrk -t2 -c50 -d${seconds}s"
wrk -t2 -c50 -d"${seconds}s" --latency "$guest_url" >"$work/wrk-guest.txt" &
wrk_pid=$!
while kill -0 "$wrk_pid" 2>/dev/null; do
    now_kb="$(rss_kb "$server_pid")"
    [ "$now_kb" -gt "$peak_kb" ] && peak_kb="$now_kb"
    sleep 0.2
done
wait "$wrk_pid"
after_kb="$(rss_kb "$server_pid")"
wrk -t2 -c50 -d"${seconds}s" --latency "$nginx_url" >"$work/wrk-nginx.txt"

rate() { awk '/^Requests\/sec:/ { print $2 }' "$1"; }
transfer() { awk '/^Transfer\/sec:/ { print $2 }' "$1"; }
latency() { awk '$1 == "Latency" && $2 ~ /^[0-9]/ { print $2; exit }' "$1"; }
percentile() { awk -v p="$2" '$1 == p { print $2 }' "$1"; }
errors() { grep -E 'Non-2xx|Socket errors' "$1" || true; }
guest_rate="$(rate "$work/wrk-guest.txt")"
nginx_rate="$(rate "$work/wrk-nginx.txt")"
for side in guest nginx; do
    extra="$(errors "$work/wrk-$side.txt")"
    [ -n "$extra" ] && echo "$side: $extra"
done

printf '\n| Server | requests/s | transfer/s | mean latency | median | 99th percentile |\n'
printf '|---|---|---|---|---|---|\n'
for side in guest nginx; do
    out="$work/wrk-$side.txt"
    printf '| %s | %s | %s | %s | %s | %s |\n' "$side" "$(rate "$out")" "$(transfer "$out")" \
        "$(latency "$out")" "$(percentile "$out" 50%)" "$(percentile "$out" 99%)"
done
printf '\nGuest server VmRSS: idle %s kB, highest under load %s kB, after the load %s kB\n' \
    "$idle_kb" "$peak_kb" "$after_kb"
awk -v g="$guest_rate" -v n="$nginx_rate" -v idle="$idle_kb" -v peak="$peak_kb" 'BEGIN {
    ratio = g / n
    growth = (peak - idle) / 1024
    printf "Throughput: %.2fx nginx (target at least 0.5x): %s\n", ratio, (ratio >= 0.5 ? "met" : "NOT met")
    printf "Memory under load: +%.1f MB over idle (target under 30 MB): %s\n", growth, (growth < 30 ? "met" : "NOT met")
}'
