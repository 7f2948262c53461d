#!/usr/bin/env bash
# The ends a running game meets from outside, each under a virtual X server of its own:
# - the X server going away (a logout, a crashed desktop, a dropped remote display) at TRIALS
#   moments from the window's first showing to mid-play: every time the game is gone within
#   2 s, by an exit of its own with a non-zero status (never a crash or an abort), having named
#   the display on standard error and written its log and report files as on any end;
# - SIGTERM, SIGINT and SIGHUP, playing and paused: gone within 1 s, ended by that signal, its
#   files written.
# usage: display_loss.sh FOLDER PROGRAM [TRIALS]
set -u
folder=$1 program=$2 trials=${3:-20}
source "$(dirname "$0")/xvfb_server.sh"
mkdir -p "$folder" && cd "$folder" || exit 1
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

# A new server and the game on it, returning once the game's window is shown.
start_game() {
  rm -f Debug.txt report.ref Errors.ref Orders.ref Start.ref game-stderr.txt
  start_xvfb 1024x768
  "$program" 2>game-stderr.txt &
  game_pid=$!
  wid=$(timeout 10 xdotool search --sync --onlyvisible --name '^Korvane' | head -n1)
  [ -n "$wid" ]
}

# Whether the game ended within $1 tenths of a second; its status is then in game_status.
gone_within() {
  for _ in $(seq $(($1 * 2))); do
    kill -0 "$game_pid" 2>/dev/null || break
    sleep 0.05
  done
  if kill -0 "$game_pid" 2>/dev/null; then
    kill -9 "$game_pid" 2>/dev/null
    wait "$game_pid" 2>/dev/null
    return 1
  fi
  wait "$game_pid"
  game_status=$?
  return 0
}

# The files any end of the game leaves: the engine's log and the object stream's reports.
files_written() {
  grep -q "Start Logging" Debug.txt 2>/dev/null && grep -q "Started" report.ref 2>/dev/null &&
    [ -f Errors.ref ] && [ -f Orders.ref ] && [ -f Start.ref ]
}

stop_server() {
  kill "$xvfb_pid" 2>/dev/null
  wait "$xvfb_pid" 2>/dev/null
}

# The moments: 0 s to 3.8 s after the window showed, 0.2 s apart for 20 trials.
for trial in $(seq 0 $((trials - 1))); do
  moment=$(awk -v t="$trial" 'BEGIN { printf "%.1f", t * 0.2 }')
  start_game || { fail "trial $trial: the game's window did not show"; kill -9 "$game_pid"; continue; }
  sleep "$moment"
  display=$DISPLAY
  stop_server
  if ! gone_within 20; then
    fail "display lost after ${moment}s: the game was still running 2 s later"
    continue
  fi
  if [ "$game_status" -eq 0 ] || [ "$game_status" -ge 128 ]; then
    fail "display lost after ${moment}s: status $game_status (0 or a signal's) $(cat game-stderr.txt)"
  fi
  grep -q "the display $display is gone" game-stderr.txt ||
    fail "display lost after ${moment}s: no line naming $display on stderr: $(cat game-stderr.txt)"
  files_written || fail "display lost after ${moment}s: the log or the report files are missing"
  echo "display lost ${moment}s after the window showed: status $game_status"
done

# Signals: each while playing; SIGTERM also while paused, when the game waits for input.
for case in TERM:playing INT:playing HUP:playing TERM:paused; do
  signal=${case%%:*} state=${case#*:}
  start_game || { fail "SIG$signal $state: the game's window did not show"; continue; }
  sleep 1
  if [ "$state" = paused ]; then
    # The pause button's middle, form (752, 36).
    xdotool mousemove --window "$wid" 752 36 click 1
    sleep 0.5
  fi
  kill -s "$signal" "$game_pid"
  if ! gone_within 10; then
    fail "SIG$signal $state: the game was still running 1 s later"
    stop_server
    continue
  fi
  expected=$((128 + $(kill -l "$signal")))
  [ "$game_status" -eq "$expected" ] ||
    fail "SIG$signal $state: status $game_status, not $expected: $(cat game-stderr.txt)"
  files_written || fail "SIG$signal $state: the log or the report files are missing"
  echo "SIG$signal while $state: gone, status $game_status"
  stop_server
done

[ "$failures" -eq 0 ] || { echo "$failures failures" >&2; exit 1; }
echo "display loss and signals ok"
