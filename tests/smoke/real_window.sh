#!/usr/bin/env bash
# A program as a real SDL window under its own virtual X server: it opens, shows what the
# checker expects, and the close box ends it with status 0.
# usage: real_window.sh FOLDER PROGRAM CHECKER CHECKER_ARGUMENTS...
set -u
folder=$1 program=$2 checker=$3
shift 3
mkdir -p "$folder" && cd "$folder" || exit 1

# The server picks a free display itself and writes its number to us, so tests running at the
# same time (in this run or another) never share one.
displayfile=$(mktemp)
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$displayfile" 2>/dev/null &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null; rm -f "$displayfile"' EXIT
for _ in $(seq 100); do
  [ -s "$displayfile" ] && break
  sleep 0.05
done
[ -s "$displayfile" ] || { echo "Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$(head -n1 "$displayfile")"
export KORVANE_HOST=sdl
unset SDL_VIDEODRIVER

"$program" &
pid=$!
"$checker" "$@"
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
