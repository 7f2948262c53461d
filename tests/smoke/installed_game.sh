#!/usr/bin/env bash
# Korvane installed like a Linux program: `cmake --install` into a scratch prefix puts the
# launcher on the path, the pictures, the menu entry and the icons in their places, and
# desktop-file-validate accepts the entry. Started under Xvfb from an unrelated read-only
# folder, with a home of its own, the installed `korvane` opens the game (the frame rate in its
# caption), and the game reads and writes only in the player's folder ($XDG_DATA_HOME/korvane,
# by default ~/.local/share/korvane), never in the installation or where it was started; F12
# writes its screenshot into the player's pictures folder, in Korvane. Under
# xvfb-run ended by timeout, the game does not outlive the server xvfb-run ends.
# usage: installed_game.sh FOLDER BUILD_FOLDER CHECKER
set -u
folder=$1 build=$2 look=$3
source "$(dirname "$0")/xvfb_server.sh"
# Writable again on the way out, so the folder can be removed by its owner.
writable() { chmod -R u+w "$folder" 2>/dev/null; }
fail() { echo "$*" >&2; writable; exit 1; }
[ -d "$folder" ] && writable
rm -rf "$folder" && mkdir -p "$folder" && cd "$folder" || exit 1
prefix=$folder/prefix
cmake --install "$build" --prefix "$prefix" >install.log 2>&1 || fail "cmake --install failed: $(cat install.log)"

[ -x "$prefix/bin/korvane" ] || fail "no korvane in $prefix/bin"
for picture in Ship.bmp Trans.bmp Alien1.bmp PAUSEA.BMP; do
  [ -f "$prefix/share/korvane/$picture" ] || fail "no $picture in share/korvane"
done
entry=$prefix/share/applications/korvane.desktop
desktop-file-validate "$entry" || fail "desktop-file-validate refuses $entry"
grep -qx "Exec=korvane" "$entry" && grep -qx "Icon=korvane" "$entry" || fail "the entry does not start korvane with its icon"
# Each icon a PNG of its folder's size: the width and height in the header's bytes 16 to 23.
for size in 16 24 32 48 64 128 256; do
  icon=$prefix/share/icons/hicolor/${size}x${size}/apps/korvane.png
  [ -f "$icon" ] || fail "no icon of $size pixels"
  [ "$(od -An -tx1 -j1 -N3 "$icon" | tr -d ' ')" = 504e47 ] || fail "$icon is not a PNG"
  [ "$(od -An -tu4 --endian=big -j16 -N8 "$icon" | tr -s ' ')" = " $size $size" ] ||
    fail "$icon is not $size x $size"
done

# Read-only for all but root (the tests may run as root): what changes is also compared.
chmod -R a-w "$prefix"
mkdir elsewhere && chmod a-w elsewhere
listing() { find "$prefix" elsewhere -printf '%p %s %T@\n' | sort; }
before=$(listing)
start_xvfb 1280x1024
export PATH=$prefix/bin:$PATH

# Once with the XDG default, once with XDG_DATA_HOME set.
for data in "" "$folder/xdg-data"; do
  home=$folder/home-${data:+xdg}
  mkdir -p "$home"
  if [ -n "$data" ]; then own=$data/korvane; else own=$home/.local/share/korvane; fi
  # F12's screenshots: the pictures folder XDG_PICTURES_DIR names, else ~/Pictures; in Korvane.
  if [ -n "$data" ]; then shots=$folder/xdg-pictures/Korvane; else shots=$home/Pictures/Korvane; fi
  (cd elsewhere && HOME=$home XDG_DATA_HOME=$data XDG_PICTURES_DIR=${data:+$folder/xdg-pictures} \
    exec korvane) 2>"game-stderr${data:+-xdg}.txt" &
  pid=$!
  "$look" Korvane 832 627 --caption " FPS" --count 15,607,815,608,000000,640,800 --pixel 2,620,d4d0c8 \
    --png "installed${data:+-xdg}.png" --keep 1 >/dev/null ||
    { kill "$pid"; fail "the installed game did not open"; }
  xdotool key --window "$(xdotool search --name '^Korvane' | head -n1)" F12
  for _ in $(seq 50); do ls "$shots"/korvane-*.png >/dev/null 2>&1 && break; sleep 0.1; done
  ls "$shots"/korvane-*.png >/dev/null 2>&1 ||
    { kill "$pid"; fail "F12 wrote no screenshot into $shots: $(cat "game-stderr${data:+-xdg}.txt")"; }
  "$look" Korvane 832 627 >/dev/null || { kill "$pid"; fail "the installed game went away"; }
  for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  kill -0 "$pid" 2>/dev/null && { kill "$pid"; fail "the installed game did not end"; }
  wait "$pid" || fail "the installed game ended with status $?"
  [ "$(readlink "$own/Ship.bmp")" = "$prefix/share/korvane/Ship.bmp" ] ||
    fail "$own/Ship.bmp is no link to the installed picture"
  for written in Debug.txt report.ref Errors.ref; do
    [ -f "$own/$written" ] || fail "the game did not write $written into $own"
  done
done
# Under xvfb-run, ended by timeout: xvfb-run ends its server on the way out, and the game must
# not outlive it (twice, at two moments of play).
game=$prefix/libexec/korvane/korvane
mkdir -p "$folder/home-xvfb-run"
for moment in 2 4; do
  (cd elsewhere && HOME=$folder/home-xvfb-run timeout "$moment" xvfb-run -a korvane) \
    >"xvfb-run-$moment.txt" 2>&1
  for _ in $(seq 40); do pgrep -f -x "$game" >/dev/null || break; sleep 0.05; done
  if pgrep -f -x "$game" >/dev/null; then
    pkill -9 -f -x "$game"
    fail "the installed game outlived xvfb-run by 2 s (ended after $moment s)"
  fi
done
grep -q "Start Logging" "$folder/home-xvfb-run/.local/share/korvane/Debug.txt" ||
  fail "the game under xvfb-run did not write its log"
[ "$(listing)" = "$before" ] || fail "the game changed the installation or the folder it started in"
[ -z "$(ls -A elsewhere)" ] || fail "the game wrote into the folder it started in"
writable
echo "installed game ok"
