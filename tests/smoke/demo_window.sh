#!/usr/bin/env bash
# The demo form as a real SDL window under a virtual X server: it opens with its caption and
# client size, paints its background and its Cyrillic label, and the close box ends it.
# usage: demo_window.sh PROGRAM CHECKER [PNG]
set -u
program=$1 checker=$2 png=${3:-}
export KORVANE_HOST=sdl
unset SDL_VIDEODRIVER
"$program" &
pid=$!
# Form client 832x627; background clBtnFace at (2, 620); the title label at (40, 40).
"$checker" Korvane 832 627 2 620 d4d0c8 40 40 400 70 $png
check=$?
for _ in $(seq 50); do
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
if kill -0 "$pid" 2>/dev/null; then
  echo "the program did not end after the close box" >&2
  kill "$pid"
  exit 1
fi
wait "$pid"
status=$?
[ "$status" -eq 0 ] || { echo "the program ended with status $status" >&2; exit 1; }
exit "$check"
