#!/usr/bin/env bash
# Shared by ./run and ./test: makes sure the Debian packages the build needs are present.
# With --tests it also brings what the suite's real-component checks use: an X server, a small
# window manager and an audio server with its tools. ./run needs none of them.
set -euo pipefail

packages=(g++ cmake make qt6-base-dev qt6-multimedia-dev qt6-qpa-plugins libxcb1-dev libgtest-dev
          fonts-liberation2 fonts-dejavu-core)
if [ "${1:-}" = "--tests" ]; then
    packages+=(xvfb xauth openbox x11-utils xdotool imagemagick pulseaudio pulseaudio-utils sox)
fi

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [ ${#missing[@]} -gt 0 ]; then
    if [ "$(id -u)" -eq 0 ]; then
        echo "Installing: ${missing[*]}"
        export DEBIAN_FRONTEND=noninteractive
        apt-get update -qq
        apt-get install -y -qq --no-install-recommends "${missing[@]}"
    else
        echo "Missing packages. Run as root:"
        echo "  apt-get install -y ${missing[*]}"
        exit 1
    fi
fi
