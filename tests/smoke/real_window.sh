#!/usr/bin/env bash
# A program as a real SDL window under its own virtual X server: it opens, shows what the
# checker expects, and the close box ends it with status 0. The screen is 1280x1024,
# KORVANE_XVFB_DEPTH bits deep (24 unless set).
# usage: real_window.sh FOLDER PROGRAM CHECKER CHECKER_ARGUMENTS...
set -u
folder=$1 program=$2 checker=$3
shift 3
source "$(dirname "$0")/xvfb_server.sh"
mkdir -p "$folder" && cd "$folder" || exit 1
start_xvfb 1280x1024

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
