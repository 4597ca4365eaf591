#!/bin/bash
# A Windows-1252 file edited with real keys: a typed letter is saved in Windows-1252; a typed Cyrillic letter makes Ctrl+S ask first, Esc (No) writes nothing, and
# Enter (Yes, the default) saves the file as UTF-8. Under its own X server and folders.
set -euo pipefail
program=$1
for tool in Xvfb xdotool setxkbmap; do
  command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed"; exit 77; }
done

work=$(mktemp -d)
xvfb_pid=""
app_pid=""
cleanup() {
  [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

export HOME=$work/home XDG_CONFIG_HOME=$work/config XDG_RUNTIME_DIR=$work/runtime
mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
unset QT_QPA_PLATFORM WAYLAND_DISPLAY
[ -n "${ASAN_OPTIONS:-}" ] && export ASAN_OPTIONS="$ASAN_OPTIONS:strict_string_checks=0"
export QT_QPA_PLATFORM=xcb LC_ALL=C.UTF-8

Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || { echo "Xvfb did not start"; cat "$work/xvfb.log"; exit 1; }
export DISPLAY=:$(head -n1 "$work/display")
# Cyrillic on the keyboard's second group, so that xdotool types "я" with a key the
# program already knows instead of one it maps while the program reads the keymap.
setxkbmap -layout us,ru

file="$work/menu.txt"
printf 'caf\xe9\r\n' >"$file"

"$program" "$file" >"$work/app.log" 2>&1 &
app_pid=$!

window_named() {
  local found=""
  for _ in $(seq 100); do
    found=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n1 || true)
    [ -n "$found" ] && break
    sleep 0.1
  done
  echo "$found"
}
gone() {
  for _ in $(seq 100); do
    xdotool search --onlyvisible --name "$1" >/dev/null 2>&1 || return 0
    sleep 0.1
  done
  return 1
}
saved_as() {  # saved_as EXPECTED-BYTES (printf format): waits for the file to hold them
  printf "$1" >"$work/expected"
  for _ in $(seq 100); do cmp -s "$file" "$work/expected" && return 0; sleep 0.1; done
  echo "saved file differs:"; od -c "$file" | head; return 1
}

window=$(window_named '^Quillmere - ')
[ -n "$window" ] || { echo "no main window"; cat "$work/app.log"; exit 1; }
xdotool windowfocus --sync "$window"

# An edit the encoding holds: the file stays in it, with its own break.
xdotool type --delay 30 'X'
xdotool key ctrl+s
saved_as 'Xcaf\xe9\r\n'

# A letter the server's keys lack may still be lost to a keymap change the program reads
# late; then the save had nothing to ask about, wrote the same bytes, and the letter is typed
# again. Once it arrives, the question holds the keyboard and further keys go nowhere.
confirm=""
for _ in 1 2 3; do
  xdotool type --delay 30 'я'
  xdotool key ctrl+s
  confirm=$(window_named '^Confirm$')
  [ -n "$confirm" ] && break
  cmp -s "$file" "$work/expected" || { echo "saved without asking:"; od -c "$file" | head; exit 1; }
done
[ -n "$confirm" ] || { echo "no question before saving a letter Windows-1252 lacks"; exit 1; }
xdotool windowfocus --sync "$confirm"
xdotool key Escape
gone '^Confirm$' || { echo "Esc left the question open"; exit 1; }
cmp -s "$file" "$work/expected" || { echo "No wrote the file:"; od -c "$file" | head; exit 1; }

xdotool windowfocus --sync "$window"
xdotool key ctrl+s
confirm=$(window_named '^Confirm$')
[ -n "$confirm" ] || { echo "no question at the second save"; exit 1; }
xdotool windowfocus --sync "$confirm"
xdotool key Return
gone '^Confirm$' || { echo "Enter left the question open"; exit 1; }
saved_as 'X\xd1\x8fcaf\xc3\xa9\r\n'
echo "ok"
