#!/usr/bin/env bash
# The two example games played on the headless host from recorded input: rocks for 300 frames
# (the ship, a rock and the score line in its last picture), its replay recorded again and
# replayed to the same last picture; tiles with a click that sends the unit walking, S saving
# the game (the map's last row, the unit and the outlined tile in the picture 90 frames later),
# and a second run that loads the save and shows the same picture 90 frames after the load.
# usage: example_games.sh FOLDER ROCKS TILES PNG_COUNT
set -u
folder=$1 rocks=$2 tiles=$3 count=$4
fail() {
  echo "$*" >&2
  exit 1
}
rm -rf "$folder" && mkdir -p "$folder" && cd "$folder" || exit 1
export KORVANE_HOST=headless

# An input record of FRAMES frames at the headless clock's ticks (1000/64 ms), with the given
# events after "frame=" in the frame they belong to.
record() {
  local out=$1 frames=$2
  shift 2
  python3 - "$out" "$frames" "$@" <<'PY'
import sys
out, frames, events = sys.argv[1], int(sys.argv[2]), {}
for arg in sys.argv[3:]:
    frame, tokens = arg.split("=", 1)
    events[int(frame)] = tokens
with open(out, "w") as f:
    f.write("vorn2d-input 1\nseed 11\n")
    for n in range(1, frames + 1):
        line = str(n * 1000 // 64)
        if n in events:
            line += " " + events[n].replace("@", "@%d" % ((n - 1) * 1000 // 64 + 1))
        f.write(line + "\n")
PY
}

# rocks: turn right, thrust, fire a few shots, turn left.
record rocks-in.txt 300 "5=k205+" "20=k205- k200+" "50=k200-" "60=k57+" "61=k57-" \
  "90=k57+" "91=k57-" "120=k203+" "140=k203- k57+" "141=k57-" "200=k57+" "201=k57-"
"$rocks" --replay rocks-in.txt --record rocks-rec.txt --shot rocks-a.png >rocks-a.txt 2>&1 ||
  fail "rocks ended with status $?: $(cat rocks-a.txt)"
"$count" rocks-a.png 0,30,640,480,ffffff,20 0,30,640,480,ff0000,3 \
  0,0,640,480,808080,60 0,0,640,480,c0c0c0,60 0,0,200,30,ffffff,30 ||
  fail "rocks: the ship, a rock or the score line is missing from its last picture"
"$rocks" --replay rocks-rec.txt --shot rocks-b.png >rocks-b.txt 2>&1 ||
  fail "rocks' replay ended with status $?: $(cat rocks-b.txt)"
cmp -s rocks-a.png rocks-b.png || fail "rocks: the replay's last picture differs"

# tiles: the mouse to a tile and a click there; S 150 frames in, when the unit has arrived.
record tiles-in.txt 240 "10=v:300,200@ d1:300,200@ u1:300,200@" "150=k31+" "151=k31-"
"$tiles" --replay tiles-in.txt --shot tiles-a.png >tiles-a.txt 2>&1 ||
  fail "tiles ended with status $?: $(cat tiles-a.txt)"
[ -s tiles.sav ] || fail "tiles: S saved no game"
# Row 16, the map's last shown row, at y 352..367; the unit's red coat; the yellow outline.
"$count" tiles-a.png 0,353,640,367,30a030,150 0,0,640,480,ff0000,15 0,0,640,480,ffff00,20 ||
  fail "tiles: the last row, the unit or the outlined tile is missing"
record tiles-load.txt 92 "1=v:300,200@" "2=k38+" "3=k38-"
"$tiles" --replay tiles-load.txt --shot tiles-b.png >tiles-b.txt 2>&1 ||
  fail "tiles (loading) ended with status $?: $(cat tiles-b.txt)"
cmp -s tiles-a.png tiles-b.png || fail "tiles: 90 frames after loading, not the picture saved"
echo "example games: played, replayed, saved and loaded"
