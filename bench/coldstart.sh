#!/usr/bin/env bash
# Cold-start benchmark: the game against two yardsticks of the table's size, from the spawn to the
# first frame on the screen, started in turn, each as a fresh process. The yardsticks are a bare
# Qt window and a window that shows the table's texts in its faces and sizes (text_window.cpp):
# the floor any table pays. Runs on an Xvfb display of its own, with a PulseAudio server of its
# own (a null sink) and the five sounds in place, so the game starts as a player's would. Prints
# the medians of each and their ratios: time to the first frame, CPU time to it, and the peak
# resident size up to it and over the whole run (each program runs on for a second, so the game's
# start-up sound has loaded and played).
#
#   bench/coldstart.sh [--wm] [starts] [PROGRAM YARDSTICK...]
#
# 25 starts of each by default, about a minute and a half. --wm runs openbox on the display, so
# that what a program asks of a window manager is timed too. PROGRAM and YARDSTICKs replace the
# game and the two windows, e.g. to time a variant build of the game against the game.
#
# Needs the test packages (tools/setup.sh --tests). Not part of ./test: too slow and too noisy;
# run it on a quiet machine, or on cores of its own (taskset -c 6,7 bench/coldstart.sh; the
# display, the audio server and the programs inherit them). COLDSTART_OPTS passes options to the
# timer (bench/coldstart.cpp), e.g. "-v" for every start or "-s 0" to quit right after the first
# frame.
set -euo pipefail
cd "$(dirname "$0")/.."
root="$(pwd)"
wm=false
if [ "${1:-}" = --wm ]; then
    wm=true
    shift
fi
runs="${1:-25}"
shift || true
if [ $# -eq 1 ]; then
    echo "usage: bench/coldstart.sh [--wm] [starts] [PROGRAM YARDSTICK...]" >&2
    exit 2
fi
programs=()
for program in "$@"; do programs+=("$(realpath "$program")"); done
[ ${#programs[@]} -gt 0 ] ||
    programs=("$root/build/blackjack" "$root/build/bare_window" "$root/build/text_window")

cmake -S . -B build -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build --parallel "$(nproc)" \
    --target blackjack bare_window text_window coldstart_bench >/dev/null

work="$(mktemp -d)"
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

# A display of our own on a free number.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -br -nolisten tcp 3>"$work/display" 2>/dev/null &
pids+=($!)
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
export DISPLAY=":$(cat "$work/display")"

# An audio server of our own, with a null sink, that leaves any other server alone.
mkdir -p "$work/home" "$work/runtime"
chmod 700 "$work/runtime"
HOME="$work/home" XDG_RUNTIME_DIR="$work/runtime" XDG_CONFIG_HOME="$work/home" \
    pulseaudio -n --daemonize=no --exit-idle-time=-1 --use-pid-file=no --log-target=stderr \
    -L "module-null-sink sink_name=bench" \
    -L "module-native-protocol-unix auth-anonymous=1 socket=$work/pulse" 2>"$work/pulse.log" &
pids+=($!)
for _ in $(seq 100); do [ -S "$work/pulse" ] && break; sleep 0.05; done
[ -S "$work/pulse" ] || { cat "$work/pulse.log"; echo "no audio server" >&2; exit 1; }
export PULSE_SERVER="unix:$work/pulse" XDG_RUNTIME_DIR="$work/runtime"
unset QT_QPA_PLATFORM

if $wm; then
    HOME="$work/home" openbox >"$work/openbox.log" 2>&1 &
    pids+=($!)
    # Openbox names the work area once it manages windows.
    for _ in $(seq 100); do
        xprop -root _NET_WORKAREA 2>/dev/null | grep -q = && break
        sleep 0.05
    done
    xprop -root _NET_WORKAREA | grep -q = || {
        cat "$work/openbox.log"
        echo "no window manager" >&2
        exit 1
    }
fi

# The game's own sounds when the build ships them, else stand-ins in the folder it starts from.
mkdir -p "$work/play"
if ! find build -maxdepth 2 -name shuffle1.wav | grep -q .; then
    for name in deal shuffle1 shuffle2 youwin youlose; do
        sox -n -r 44100 -b 16 -c 1 "$work/play/$name.wav" synth 0.4 sine 440 fade 0 0.4 0.1
    done
    echo "sounds: stand-ins (the build ships none)"
fi

cd "$work/play"
# shellcheck disable=SC2086
"$root/build/coldstart_bench" -n "$runs" ${COLDSTART_OPTS:-} "${programs[@]}"
