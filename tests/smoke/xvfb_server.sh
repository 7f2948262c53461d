# Sourced by the real-window tests: start_xvfb WIDTHxHEIGHT starts a virtual X server of that
# screen size, KORVANE_XVFB_DEPTH bits deep (24 unless set), points DISPLAY at it and stops it
# when the script exits. The server picks a free display itself and writes its number to us, so
# tests running at the same time (in this run or another) never share one.
start_xvfb() {
  xvfb_displayfile=$(mktemp)
  Xvfb -displayfd 3 -screen 0 "$1x${KORVANE_XVFB_DEPTH:-24}" -nolisten tcp \
    3>"$xvfb_displayfile" 2>/dev/null &
  xvfb_pid=$!
  trap 'kill "$xvfb_pid" 2>/dev/null; rm -f "$xvfb_displayfile"' EXIT
  for _ in $(seq 100); do
    [ -s "$xvfb_displayfile" ] && break
    sleep 0.05
  done
  [ -s "$xvfb_displayfile" ] || { echo "Xvfb did not start" >&2; exit 1; }
  export DISPLAY=":$(head -n1 "$xvfb_displayfile")"
  export KORVANE_HOST=sdl
  unset SDL_VIDEODRIVER
}
