#!/usr/bin/env bash
# The game's window as a player grows it, under a virtual X server and driven with xdotool:
# made twice as large it shows the form's picture at 2x; a click on the scaled pause button
# pauses; F12 writes a PNG of the picture into the game's folder and names it on standard
# error; Alt+Enter fills the screen with the same picture and brings the window back; a second
# click resumes; the close box ends the game with status 0.
# usage: scaled_window.sh FOLDER GAME CHECKER   (FOLDER holds the game's pictures)
set -u
folder=$1 game=$2 look=$3
source "$(dirname "$0")/xvfb_server.sh"
cd "$folder" || exit 1
rm -f korvane-*.png shot-*.png game-stderr.txt
start_xvfb 1920x1440

"$game" 2>game-stderr.txt &
pid=$!
fail() {
  echo "$*" >&2
  kill "$pid" 2>/dev/null
  exit 1
}
# Looks at the window and leaves it open; the checker's arguments after the size.
look() { "$look" Korvane "$@" --keep 1 >/dev/null; }
# Whether the game runs: the ship turns while Right is held (19 frames, about 96 degrees), so
# the picture changes between two looks; a paused game draws nothing.
moving() {
  look "$1" "$2" --png shot-a.png || return 2
  xdotool keydown --window "$wid" Right
  sleep 0.3
  xdotool keyup --window "$wid" Right
  sleep 0.2
  look "$1" "$2" --png shot-b.png || return 2
  ! cmp -s shot-a.png shot-b.png
}

look 832 627 --caption " FPS" || fail "the game's window did not open"
wid=$(xdotool search --name '^Korvane' | head -n1)
xdotool windowfocus --sync "$wid"

# Twice as large: the panel's edges (x 15..814, y 8..607 of the form) land on even pixels.
xdotool windowsize --sync "$wid" 1664 1254
# The panel's edge lines are mostly black: a random star may cover some of their pixels.
look 1664 1254 --pixel 28,600,d4d0c8 --count 30,16,31,1216,000000,960,1200 --pixel 31,8,d4d0c8 \
  --count 30,16,1630,17,000000,1280,1600 --count 1629,16,1630,1216,000000,960,1200 \
  --count 30,1215,1630,1216,000000,1280,1600 --pixel 1630,1215,d4d0c8 \
  --pixel 800,1216,d4d0c8 --pixel 4,1240,d4d0c8 --pixel 1663,1253,d4d0c8 --png scaled-2x.png ||
  fail "the picture is not shown at 2x"
moving 1664 1254; [ $? -eq 0 ] || fail "the game does not run in the larger window"

# The pause button's middle, form (752, 36), is (1504, 72) in the window.
xdotool mousemove --window "$wid" 1504 72 click 1
sleep 0.5
moving 1664 1254; [ $? -eq 1 ] || fail "a click on the scaled pause button did not pause"

xdotool key --window "$wid" F12
for _ in $(seq 50); do grep -q "^screenshot: " game-stderr.txt && break; sleep 0.1; done
shot=$(sed -n 's/^screenshot: //p' game-stderr.txt | head -n1)
[ -n "$shot" ] && [ "$(dirname "$shot")" = "$(pwd -P)" ] && [ -f "$shot" ] ||
  fail "F12 named no PNG file in the game's folder: $(cat game-stderr.txt)"
look 1664 1254 --picture "$shot,2,0,0" || fail "F12's PNG is not the window's picture"

xdotool key --window "$wid" alt+Return
sleep 1
look 1920 1440 --picture "$shot,2,128,93" --outside 141414 --png fullscreen.png ||
  fail "Alt+Enter did not show the picture at 2x over the whole screen"
xdotool key --window "$wid" alt+Return
sleep 1
look 1664 1254 --picture "$shot,2,0,0" || fail "Alt+Enter did not bring the window back"

xdotool mousemove --window "$wid" 1504 72 click 1
sleep 0.5
moving 1664 1254; [ $? -eq 0 ] || fail "a second click did not resume"

"$look" Korvane 1664 1254 >/dev/null || fail "cannot close the window"
for _ in $(seq 50); do
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
kill -0 "$pid" 2>/dev/null && fail "the game did not end after the close box"
wait "$pid"
status=$?
[ "$status" -eq 0 ] || { echo "the game ended with status $status" >&2; exit 1; }
echo "scaled window ok: $shot"
