#!/usr/bin/env bash
# The game on a display SDL cannot draw on (8 bits deep, colours from a palette): it says once on
# standard error why its window stays empty, keeps running, and SIGTERM still ends it as it
# ends any game (status 143).
# usage: palette_display.sh FOLDER PROGRAM
set -u
folder=$1 program=$2
source "$(dirname "$0")/xvfb_server.sh"
mkdir -p "$folder" && cd "$folder" || exit 1
KORVANE_XVFB_DEPTH=8 start_xvfb 1280x1024
"$program" 2>game-stderr.txt &
pid=$!
said="cannot draw into the window on this display"
for _ in $(seq 100); do
  grep -q "$said" game-stderr.txt && break
  sleep 0.1
done
sleep 1  # frames presented after the first, which must not say it again
kill -TERM "$pid"
wait "$pid"
status=$?
cat game-stderr.txt >&2
if [ "$(grep -c "$said" game-stderr.txt)" -ne 1 ]; then
  echo "FAIL: not said exactly once" >&2
  exit 1
fi
[ "$status" -eq 143 ] || { echo "FAIL: SIGTERM ended the game with status $status" >&2; exit 1; }
echo "said once; SIGTERM ended the game with status 143"
