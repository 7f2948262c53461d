#!/usr/bin/env bash
# A short autopilot game on the game's own pictures, recorded and replayed: both runs must end
# in the same state, the screenshots must be written, and the replay's last picture must equal
# the recording's. The sound a player would have heard is the same in both, byte for byte, and a
# run without the rocket's sound differs from it first exactly where the first rocket was fired.
# usage: autopilot_run.sh FOLDER ASSETS_PROGRAM AUTOPILOT_PROGRAM
set -euo pipefail
folder=$1 assets=$2 autopilot=$3
rm -rf "$folder" && mkdir -p "$folder/run"
"$assets" "$folder/run" >/dev/null
"$assets" --sounds "$folder/run" >/dev/null

"$autopilot" --dir "$folder/run" --seed 7 --limit 25 --shot 64 --shot-end \
  --shots "$folder/first" --record "$folder/keys.txt" --audio "$folder/first.wav" \
  >"$folder/first.txt"
"$autopilot" --dir "$folder/run" --replay "$folder/keys.txt" --limit 25 --shot-end \
  --shots "$folder/replay" --audio "$folder/replay.wav" >"$folder/replay.txt"
cat "$folder/first.txt"

state() { grep -E '^(outcome|seed|frames|game seconds|aliens destroyed|lives left):' "$1"; }
grep -q '^outcome: time limit$' "$folder/first.txt" || { echo "the 25 s game did not run to its limit" >&2; exit 1; }
grep -q '^frames: 16' "$folder/first.txt" || { echo "25 game seconds are 1600 frames" >&2; exit 1; }
diff <(state "$folder/first.txt") <(state "$folder/replay.txt") || { echo "the replay ended differently" >&2; exit 1; }
[ -s "$folder/first/frame-000064.png" ] || { echo "no screenshot of frame 64" >&2; exit 1; }
end=$(basename "$(ls "$folder/first"/frame-*.png | tail -n1)")
cmp "$folder/first/$end" "$folder/replay/$end" || { echo "the replay's last picture differs" >&2; exit 1; }
cmp "$folder/first.wav" "$folder/replay.wav" || { echo "the replay sounds different" >&2; exit 1; }

# The same game without the rocket's sound (a missing sound plays nothing).
cp -r "$folder/run" "$folder/quiet" && rm "$folder/quiet/Shot.wav"
"$autopilot" --dir "$folder/quiet" --seed 7 --limit 25 --audio "$folder/quiet.wav" >"$folder/quiet.txt"
diff <(state "$folder/first.txt") <(state "$folder/quiet.txt") || { echo "a missing sound changed the game" >&2; exit 1; }
line=$(grep -m1 '^rocket fired: ' "$folder/first.txt") || { echo "no rocket was fired" >&2; exit 1; }
frame=$(sed -E 's/.*frame ([0-9]+),.*/\1/' <<<"$line")
sample=$(sed -E 's/.*audio frame ([0-9]+)/\1/' <<<"$line")
[ "$sample" -eq $((frame * 750)) ] || { echo "frame $frame is not at audio frame $((frame * 750))" >&2; exit 1; }
# cmp -l counts bytes from 1; the WAV header is 44 bytes, a stereo frame 4. The rocket's sound
# rises from a silent first sample, so its first audible frame is one after its start.
byte=$( (cmp -l "$folder/first.wav" "$folder/quiet.wav" || true) | awk 'NR == 1 { print $1; exit }')
first=$(( (byte - 1 - 44) / 4 ))
[ "$first" -eq $((sample + 1)) ] || { echo "the rocket is first heard at audio frame $first, not $((sample + 1))" >&2; exit 1; }
echo "replay matches; the first rocket (frame $frame) is heard from audio frame $first"
