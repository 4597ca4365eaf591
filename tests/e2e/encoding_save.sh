#!/bin/bash
# A Windows-1252 file edited with real keys: a typed letter is saved in Windows-1252; a typed Cyrillic letter makes Ctrl+S ask first, Esc (No) writes nothing, and
# Enter (Yes, the default) saves the file as UTF-8. Under its own X server and folders.
set -euo pipefail
program=$1
source "$(dirname "$0")/lib.sh"
e2e_require Xvfb xdotool setxkbmap
e2e_setup
e2e_start_xvfb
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
