#!/usr/bin/env bash
# Installs the Debian 12 packages Lumivex needs to build, run and test. Safe to run again: it only
# calls apt-get when a package is missing, through sudo when not run as root. The package
# manager's output goes to build/logs/install.log.
# --fuzz also installs clang 14 with its libFuzzer and sanitizer runtimes and the symbolizer, for
# scripts/fuzz.sh; the plain build and the tests do not need them. --peers installs FFmpeg and
# GStreamer's tools for tools/matte_quality/run_peers.sh. The tests build their matte portraits
# from python3-skimage's sample photos. The printing tests print to CUPS's ippeveprinter
# (cups-ipp-utils), which needs a D-Bus daemon to start even with advertising off. The sharing
# tests read the QR codes they draw back with zbar's zbarimg (zbar-tools), and check the guest
# pages in headless Chromium driven by Selenium (chromium, chromium-driver, python3-selenium).
# --bench also installs nginx-light and wrk, for bench/guest_vs_nginx.sh and guest_serving_bench.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
source "$root/scripts/lib/steps.sh"

packages=(
    build-essential cmake ninja-build pkg-config
    qt6-base-dev qt6-base-dev-tools libgl-dev qt6-translations-l10n
    libjpeg62-turbo-dev libpng-dev zlib1g-dev
    libgtest-dev libbenchmark-dev zbar-tools
    qt6-multimedia-dev gstreamer1.0-plugins-base gstreamer1.0-plugins-good libgif-dev libtiff-dev
    libexif-dev
    fonts-wqy-microhei
    libsqlite3-dev libsodium-dev libminizip-dev libqrencode-dev libmicrohttpd-dev
    python3-skimage
    libcups2-dev cups-ipp-utils dbus-daemon
    chromium chromium-driver python3-selenium
)
for option in "$@"; do
    case "$option" in
    --fuzz) packages+=(clang-14 libclang-rt-14-dev llvm-14) ;;
    --peers) packages+=(ffmpeg gstreamer1.0-tools) ;;
    --bench) packages+=(nginx-light wrk) ;;
    *)
        echo "usage: install-deps.sh [--fuzz] [--peers] [--bench]" >&2
        exit 2
        ;;
    esac
done

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
    echo "Packages: all installed"
    exit 0
fi

sudo=()
if [ "$(id -u)" -ne 0 ]; then
    if ! command -v sudo >/dev/null; then
        echo "Missing packages (${missing[*]}) need root: run this as root or install sudo" >&2
        exit 1
    fi
    sudo=(sudo)
fi

# sudo clears the environment, so the non-interactive front end is set inside it.
install_missing() {
    "${sudo[@]}" apt-get update &&
        "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive \
            apt-get install -y --no-install-recommends "${missing[@]}"
}
run_step "Installing packages: ${missing[*]}" install install_missing
