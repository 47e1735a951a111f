#!/usr/bin/env bash
# Plays the table under a virtual X server with a real window manager and saves what the player
# sees: the window centred with its frame, the bet slider idle, focused and disabled, and the
# game's message boxes. Usage: tools/screenshots.sh [game binary] [output folder]
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
game="$(realpath "${1:-$here/build/blackjack}")"
out="$(mkdir -p "${2:-$here/build/screenshots}" && realpath "${2:-$here/build/screenshots}")"
work="$(mktemp -d)"
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

# A display of our own: Xvfb picks a free number and writes it to the pipe.
exec {fd}<> <(:)
Xvfb -displayfd "$fd" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
pids+=($!)
read -r -t 10 -u "$fd" number
export DISPLAY=":$number"
HOME="$work" XDG_CONFIG_HOME="$work" XDG_CACHE_HOME="$work" openbox >/dev/null 2>&1 &
pids+=($!)
# Openbox names the work area once it manages windows; a window mapped before that may be lost.
for _ in $(seq 100); do xprop -root _NET_WORKAREA 2>/dev/null | grep -q = && break; sleep 0.1; done

start_game() { # cash file contents
    stop_game
    printf '%b' "$1" >"$work/BlackJack.cash"
    (cd "$work" && QT_QPA_PLATFORM=xcb exec "$game") >/dev/null 2>&1 &
    game_pid=$!
    pids+=("$game_pid")
    win="$(xdotool search --sync --onlyvisible --name '^Black Jack$' | head -1)"
    sleep 0.5
}
stop_game() {
    if [ -n "${game_pid:-}" ]; then kill "$game_pid" 2>/dev/null || true; wait "$game_pid" 2>/dev/null || true; fi
    game_pid=
}
click() { xdotool mousemove --window "$win" "$1" "$2" click "${3:-1}"; sleep 0.4; }
double_click() { xdotool mousemove --window "$win" "$1" "$2" click --repeat 2 --delay 60 1; sleep 0.6; }
key() { xdotool key "$@"; sleep 0.4; }
# The frame of a window in root coordinates: x y width height.
frame_of() {
    local x y w h l r t b
    eval "$(xwininfo -id "$1" | awk '/Absolute upper-left X/{print "x="$4} /Absolute upper-left Y/{print "y="$4} /Width/{print "w="$2} /Height/{print "h="$2}')"
    read -r l r t b < <(xprop -id "$1" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')
    echo $((x - l)) $((y - t)) $((w + l + r)) $((h + t + b))
}
shot_window() { # window, name, margin
    local fx fy fw fh m="${3:-8}"
    read -r fx fy fw fh < <(frame_of "$1")
    import -window root -crop "$((fw + 2 * m))x$((fh + 2 * m))+$((fx - m))+$((fy - m))" "$out/$2.png"
}
shot_box() { # name
    sleep 0.4
    shot_window "$(xdotool getactivewindow)" "$1"
}

# Twips to the window's pixels: the Settings frame lies at (536, 232).
start_game '1000\r\n0\r\n'
import -window root "$out/window.png"
read -r fx fy fw fh < <(frame_of "$win")
echo "window frame $fw x $fh at ($fx, $fy); centre ($((fx * 2 + fw)), $((fy * 2 + fh)))/2 on 1280 x 1024" >"$out/window.txt"
settings() { import -window root -crop "160x130+$((fx + 1 + 530))+$((fy + 21 + 226))" "$out/$1.png"; }
settings slider_idle
key Tab Tab
settings slider_focused
key alt+s
settings slider_disabled

start_game '1000\r\n0\r\n'
click 40 260 && shot_box help_english && key Return
click 600 264 && click 40 260 && shot_box help_danish && key Escape
click 300 260 && shot_box touch_warning_danish && key Return
double_click 12 182 && shot_box cheat_mode_on && key Return
click 300 260 && shot_box cheater && key Return

start_game '0\r\n0\r\n'
click 660 334 && shot_box loan_offer && key Return && shot_box loan_debt && key Return
stop_game
echo "Screenshots in $out"
