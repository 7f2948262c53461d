#!/usr/bin/env bash
# A short autopilot game on the game's own pictures, recorded and replayed: both runs must end
# in the same state, the screenshots must be written, and the replay's last picture must equal
# the recording's.
# usage: autopilot_run.sh FOLDER ASSETS_PROGRAM AUTOPILOT_PROGRAM
set -euo pipefail
folder=$1 assets=$2 autopilot=$3
rm -rf "$folder" && mkdir -p "$folder/run"
"$assets" "$folder/run" >/dev/null

"$autopilot" --dir "$folder/run" --seed 7 --limit 25 --shot 64 --shot-end \
  --shots "$folder/first" --record "$folder/keys.txt" >"$folder/first.txt"
"$autopilot" --dir "$folder/run" --replay "$folder/keys.txt" --limit 25 --shot-end \
  --shots "$folder/replay" >"$folder/replay.txt"
cat "$folder/first.txt"

state() { grep -E '^(outcome|seed|frames|game seconds|aliens destroyed|lives left):' "$1"; }
grep -q '^outcome: time limit$' "$folder/first.txt" || { echo "the 25 s game did not run to its limit" >&2; exit 1; }
grep -q '^frames: 16' "$folder/first.txt" || { echo "25 game seconds are 1600 frames" >&2; exit 1; }
diff <(state "$folder/first.txt") <(state "$folder/replay.txt") || { echo "the replay ended differently" >&2; exit 1; }
[ -s "$folder/first/frame-000064.png" ] || { echo "no screenshot of frame 64" >&2; exit 1; }
end=$(basename "$(ls "$folder/first"/frame-*.png | tail -n1)")
cmp "$folder/first/$end" "$folder/replay/$end" || { echo "the replay's last picture differs" >&2; exit 1; }
echo "replay matches"
