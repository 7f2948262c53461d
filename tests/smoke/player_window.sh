#!/usr/bin/env bash
# The game as a new player meets it, in a real window under a virtual X server, driven with
# xdotool: the start help stays until the first key and goes with it; off screen the transport
# has a marker at the field's edge; the first alien comes ten seconds of play after the key,
# and a 15 s pause (its line shown) does not bring it earlier; left alone the ship is lost, and
# Enter then starts a new game with three lives. Once in English, once in Russian.
# usage: player_window.sh FOLDER GAME CHECKER   (FOLDER holds the game's pictures)
set -u
folder=$1 game=$2 look=$3
source "$(dirname "$0")/xvfb_server.sh"
cd "$folder" || exit 1
rm -f player-*.png player-*.txt
start_xvfb 1280x1024

pid=
fail() {
  echo "$*" >&2
  [ -n "$pid" ] && kill "$pid" 2>/dev/null
  exit 1
}
now() { date +%s.%N; }
seconds() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.1f", b - a }'; }
# Looks at the window and leaves it open; the checker's arguments after the size. The panel's
# pixel (x, y) is the window's (x + 15, y + 8).
look() { "$look" Korvane 832 627 "$@" --keep 1 >/dev/null; }
# The help's box (its outline colour) below the ship, the pause line's box, the line under an
# outcome, and the transport's green marker at the right edge.
help_box=15,306,815,616,788cdc
pause_box=165,248,665,368,788cdc
go_on=15,244,815,290,ffdc78
marker=760,150,815,450,5aff5a
# What an arriving alien changes: everything but the top row, the pause button, the ship and
# the transport's lane (it flies there, and so do its marker and its distance).
masks=(--mask 0,0,240,48 --mask 700,0,832,70 --mask 120,110,340,290 --mask 0,238,832,420)
# Seconds from now until an alien shows, compared with the picture REF; at most LIMIT seconds.
until_alien() {
  local start=$1 limit=$2 ref=$3
  while [ "$(seconds "$start" "$(now)" | cut -d. -f1)" -lt "$limit" ]; do
    if look --compare "$ref,40,1000000" "${masks[@]}" 2>/dev/null; then
      seconds "$start" "$(now)"
      return 0
    fi
  done
  return 1
}
start_game() {
  "$game" 2>"player-stderr-$1.txt" &
  pid=$!
  look --caption " FPS" --count "$help_box,400,1000000" --png "player-help-$1.png" ||
    fail "$1: the start help is not shown"
  wid=$(xdotool search --name '^Korvane' | head -n1)
  xdotool windowfocus --sync "$wid"
}
close_game() {
  # Held across a few frames: the game reads Escape's state once a frame.
  xdotool keydown --window "$wid" Escape
  sleep 0.2
  xdotool keyup --window "$wid" Escape 2>/dev/null
  for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  kill -0 "$pid" 2>/dev/null && fail "$1: Escape did not end the game"
  wait "$pid" || fail "$1: the game ended with status $?"
  pid=
}

# English, without a pause.
export KORVANE_LANG=en
start_game en
sleep 3
look --count "$help_box,400,1000000" || fail "en: the help went by itself"
xdotool key --window "$wid" Left
key=$(now)
sleep 0.3
look --count "$help_box,0,0" --png player-playing-en.png || fail "en: the help stayed after a key"
sleep 5
look --count "$marker,30,1000000" --png player-marker-en.png ||
  fail "en: no marker toward the transport off screen"
look --png player-reference-en.png
plain=$(until_alien "$key" 16 player-reference-en.png) || fail "en: no alien within 16 s"
look --png player-alien-en.png
echo "first alien $plain s after the first key, no pause"
close_game en

# Russian, with a 15 s pause three seconds into the game; then left alone to the defeat.
unset KORVANE_LANG
start_game ru
xdotool key --window "$wid" Left
key=$(now)
sleep 3
# The pause button's middle: form (752, 36).
xdotool mousemove --window "$wid" 752 36 click 1
paused=$(now)
sleep 0.5
look --count "$pause_box,300,1000000" --png player-paused-ru.png || fail "ru: no pause line"
sleep 14.5
look --count "$pause_box,300,1000000" || fail "ru: the pause line went"
xdotool mousemove --window "$wid" 752 36 click 1
resumed=$(now)
sleep 0.8
look --count "$pause_box,0,0" --png player-reference-ru.png || fail "ru: the pause line stayed"
after=$(until_alien "$resumed" 16 player-reference-ru.png) || fail "ru: no alien within 16 s of resuming"
look --png player-alien-ru.png
pause=$(seconds "$paused" "$resumed")
played=$(awk -v k="$(seconds "$key" "$resumed")" -v a="$after" -v p="$pause" 'BEGIN { printf "%.1f", k - p + a }')
echo "first alien $after s after resuming from a $pause s pause: $played s of play (without a pause: $plain s)"
awk -v a="$after" 'BEGIN { exit !(a >= 4) }' || fail "ru: an alien $after s after resuming"
awk -v p="$played" -v q="$plain" 'BEGIN { exit !(p >= q - 1.5) }' ||
  fail "ru: the alien came after $played s of play with the pause, $plain s without"

for _ in $(seq 300); do
  look --count "$go_on,200,1000000" 2>/dev/null && break
done
look --count "$go_on,200,1000000" --png player-defeat-ru.png || fail "ru: no defeat within the time"
look --compare player-help-ru.png,300,1000000 --mask 90,0,832,627 --mask 0,44,90,627 ||
  fail "ru: the life icons are still there after the defeat"
xdotool key --window "$wid" Return
sleep 1
look --count "$go_on,0,0" --png player-new-game-ru.png || fail "ru: Enter did not end the old game"
# Each of the three life icons is back: its box differs from the defeat's (no icon there) in
# most of the icon's 338 pixels. Icon by icon, since a new game's stars are its own and one
# may shine through an icon's keyed pixels.
for box in 15,39 39,62 62,86; do
  l=${box%,*} r=${box#*,}
  look --compare "player-defeat-ru.png,250,1000000" --mask "0,0,$l,627" --mask "$r,0,832,627" \
    --mask "$l,44,$r,627" || fail "ru: Enter did not start a new game with three lives (icon at $l)"
done
close_game ru
echo "player window ok"
