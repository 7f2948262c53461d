#!/usr/bin/env bash
# Plays the real game window under a virtual X server as a person would, with xdotool: turns,
# flies and fires, waits for the first alien, pauses and resumes with the pause button (holding
# it to see its held-down picture), measures the process's CPU time over 20 s of play, and ends
# the game with Escape. Screenshots go to the folder given (default /tmp/korvane-play).
# usage: scripts/xvfb-play-check.sh [FOLDER]   (after scripts/play.sh has built the game once)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=${1:-/tmp/korvane-play}
game=$root/build/release/app/korvane
assets=$root/build/release/assets/korvane_assets
look=$root/build/dev/tests/x_window_check
for tool in xdotool Xvfb; do
  command -v "$tool" >/dev/null || { echo "needs $tool (apt-get install xdotool xvfb)" >&2; exit 1; }
done
[ -x "$look" ] || look=$(ls "$root"/build/*/tests/x_window_check 2>/dev/null | head -n1)
[ -x "$game" ] && [ -x "$look" ] || { echo "build the game and the tests first" >&2; exit 1; }

mkdir -p "$out/run"
"$assets" "$out/run" >/dev/null
"$assets" --sounds "$out/run" >/dev/null
displayfile=$(mktemp)
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$displayfile" 2>/dev/null &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null; rm -f "$displayfile"' EXIT
for _ in $(seq 100); do [ -s "$displayfile" ] && break; sleep 0.05; done
export DISPLAY=":$(head -n1 "$displayfile")" KORVANE_HOST=sdl
unset SDL_VIDEODRIVER

(cd "$out/run" && exec "$game") &
pid=$!
sleep 2
wid=$(xdotool search --name '^Korvane' | head -n1)
xdotool windowfocus --sync "$wid"
shot() { "$look" Korvane 832 627 --keep 1 --png "$out/$1.png" >/dev/null && echo "screenshot $out/$1.png"; }
# Client point (x, y) of the window on the screen.
read -r wx wy < <(xdotool getwindowgeometry --shell "$wid" | awk -F= '/^X=/{x=$2}/^Y=/{y=$2}END{print x, y}')
click_at() { xdotool mousemove $((wx + $1)) $((wy + $2)); }

shot start
xdotool keydown Right; sleep 0.4; xdotool keyup Right
xdotool keydown Up keydown space; sleep 2; shot flying-and-firing; xdotool keyup space keyup Up
sleep 9.5
shot first-alien
# The pause button's middle: panel (16, 8) + button (696, 8) + half its 80 x 40.
click_at 752 36
xdotool mousedown 1; sleep 0.1; xdotool mouseup 1
sleep 1; shot paused-1; sleep 1; shot paused-2
xdotool mousedown 1; sleep 0.5; shot resuming-held-down; xdotool mouseup 1
sleep 0.5; shot resumed

ticks() { awk '{print $14 + $15}' "/proc/$pid/stat"; }
hz=$(getconf CLK_TCK)
before=$(ticks); start=$(date +%s.%N)
xdotool keydown space
for _ in $(seq 10); do xdotool keydown Left; sleep 1; xdotool keyup Left; xdotool keydown Up; sleep 1; xdotool keyup Up; done
xdotool keyup space
after=$(ticks); end=$(date +%s.%N)
awk -v c=$((after - before)) -v hz="$hz" -v s="$start" -v e="$end" \
  'BEGIN { printf "CPU over %.1f s of play: %.2f s (%.1f %% of one core)\n", e - s, c / hz, 100 * c / hz / (e - s) }'
"$look" Korvane 832 627 --keep 1 --caption " FPS" >/dev/null || true
xdotool getwindowname "$wid" | sed 's/^/caption: /'
shot after-play

xdotool keydown Escape; sleep 0.2; xdotool keyup Escape
for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
if kill -0 "$pid" 2>/dev/null; then echo "Escape did not end the program" >&2; kill "$pid"; exit 1; fi
wait "$pid" && echo "Escape ended the program (status 0)"
