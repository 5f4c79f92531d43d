#!/usr/bin/env bash
# Installs the Debian 12 packages Lumivex needs to build, run and test. Safe to run again: it only
# calls apt-get when a package is missing.
set -euo pipefail

packages=(
    build-essential cmake ninja-build pkg-config
    qt6-base-dev qt6-base-dev-tools libgl-dev qt6-translations-l10n
    libjpeg62-turbo-dev libpng-dev zlib1g-dev
    libgtest-dev libbenchmark-dev
    qt6-multimedia-dev gstreamer1.0-plugins-base gstreamer1.0-plugins-good libgif-dev libtiff-dev
    fonts-wqy-microhei
    libsqlite3-dev libsodium-dev libminizip-dev
)

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
if [ "$(id -u)" -ne 0 ]; then
    sudo="sudo"
fi
echo "Installing: ${missing[*]}"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
