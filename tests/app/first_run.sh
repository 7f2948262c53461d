#!/usr/bin/env bash
# What a newcomer meets first, from outside the programs: the game asked for the headless host
# says it has no player and ends; a start-up error reaches the terminal as well as its box; a
# folder named like a picture is refused as an invalid bitmap; the autopilot names a missing
# folder.
# usage: first_run.sh FOLDER ASSETS_PROGRAM GAME_PROGRAM AUTOPILOT_PROGRAM
set -uo pipefail
folder=$1 assets=$2 game=$3 autopilot=$4
fail() { echo "$*" >&2; exit 1; }
rm -rf "$folder" && mkdir -p "$folder/run" || exit 1
"$assets" "$folder/run" >/dev/null || fail "cannot draw the pictures"

# The game on the headless host: a message naming the ways to play, at once, and a failure code.
out=$(cd "$folder/run" && KORVANE_HOST=headless timeout 10 "$game" 2>&1); code=$?
[ "$code" -ne 0 ] && [ "$code" -ne 124 ] || fail "the game on the headless host exited $code"
grep -q "no player" <<<"$out" || fail "no word of the missing player: $out"
grep -q "xvfb-run" <<<"$out" && grep -q "korvane_autopilot" <<<"$out" || fail "no advice: $out"

# A folder named like a picture: the usual invalid-bitmap error, written to standard error.
cp -r "$folder/run" "$folder/broken"
rm "$folder/broken/Ship.bmp" && mkdir "$folder/broken/Ship.bmp"
err=$("$autopilot" --dir "$folder/broken" --limit 1 2>&1 >/dev/null); code=$?
[ "$code" -ne 0 ] || fail "a folder as Ship.bmp started the game"
grep -q "Bitmap image is not valid: Ship.bmp: a folder, not a file" <<<"$err" || fail "wrong error: $err"
grep -q "^korvane_autopilot: Bitmap image is not valid" <<<"$err" || fail "the error box was not echoed: $err"

# A missing folder is named.
err=$("$autopilot" --dir "$folder/nowhere" --limit 1 2>&1 >/dev/null); code=$?
[ "$code" -ne 0 ] && grep -q "nowhere" <<<"$err" || fail "missing folder not named: $err"

echo "first run ok"
