#!/bin/bash
# The main window's keys and focus with real keys and clicks, under an X server of this
# run's own: a file named like a Qt option opens as a file; Ctrl+Page Up and Down change
# files; Enter in the empty toolbar search box warns once, and the Enter that closes the
# warning does not bring it back; Enter in the filter box puts its text at the top of the
# list and Esc goes back to the editor; F8 hiding the focused file list leaves the focus in
# the editor; Esc in the Find dialog with its list open closes the list only.
set -euo pipefail
program=$(realpath "$1")
source "$(dirname "$0")/lib.sh"
e2e_require Xvfb xdotool
e2e_setup
e2e_start_xvfb

files=$work/files
mkdir -p "$files"
printf 'abc\n' >"$files/notes.txt"
printf 'r\n' >"$files/-reverse"

# The first visible window whose caption matches, waited for; empty when none comes.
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
# True when a window of that caption shows up within a second: what must not come back
# can only be waited for that long.
shows_up() {
  for _ in $(seq 10); do
    xdotool search --onlyvisible --name "$1" >/dev/null 2>&1 && return 0
    sleep 0.1
  done
  return 1
}

# Started in the files' folder: "-reverse" names a file there, so it is a file, not Qt's
# option to mirror the window.
(cd "$files" && exec "$program" notes.txt -reverse) >"$work/app.log" 2>&1 &
app_pid=$!

window=$(window_named '^Quillmere - .*/-reverse$')
[ -n "$window" ] || { echo "\"-reverse\" did not open as a file"; cat "$work/app.log"; exit 1; }
xdotool windowfocus --sync "$window"

# Places in the window (no window manager: no frame), from its fixed layout.
click() { xdotool mousemove --window "$window" "$1" "$2" click 1; }
search_box=(366 32)
filter_box=(90 456)
file_list=(80 330)

xdotool key ctrl+Prior
[ -n "$(window_named '^Quillmere - .*/notes\.txt$')" ] || { echo "Ctrl+Page Up stayed"; exit 1; }
xdotool key ctrl+Next
[ -n "$(window_named '^Quillmere - .*/-reverse$')" ] || { echo "Ctrl+Page Down stayed"; exit 1; }
xdotool key ctrl+Prior
[ -n "$(window_named '^Quillmere - .*/notes\.txt$')" ] || { echo "Ctrl+Page Up stayed"; exit 1; }
# Ctrl+Tab and Ctrl+Shift+Tab stay as they were.
xdotool key ctrl+Tab
[ -n "$(window_named '^Quillmere - .*/-reverse$')" ] || { echo "Ctrl+Tab stayed"; exit 1; }
xdotool key ctrl+shift+Tab
[ -n "$(window_named '^Quillmere - .*/notes\.txt$')" ] || { echo "Ctrl+Shift+Tab stayed"; exit 1; }

click "${search_box[@]}"
xdotool key Return
error=$(window_named '^Error$')
[ -n "$error" ] || { echo "Enter in the empty search box did not warn"; exit 1; }
xdotool windowfocus --sync "$error"
xdotool key Return
gone '^Error$' || { echo "the warning stayed"; exit 1; }
if shows_up '^Error$'; then echo "the Enter that closed the warning opened it again"; exit 1; fi

xdotool windowfocus --sync "$window"
click "${filter_box[@]}"
xdotool key ctrl+a
xdotool type --delay 30 '*.zz'
xdotool key Return
xdotool key Escape
# In the editor now: the letter goes into the document.
xdotool type --delay 30 'Q'

click "${file_list[@]}"
xdotool key F8
xdotool type --delay 30 'W'
xdotool key ctrl+s
expected=$work/expected
printf 'QWabc\n' >"$expected"
for _ in $(seq 100); do cmp -s "$files/notes.txt" "$expected" && break; sleep 0.1; done
cmp "$files/notes.txt" "$expected" || {
  echo "the letters typed after Esc in the filter box and F8 missed the editor:"
  od -c "$files/notes.txt" | head
  exit 1
}

xdotool key ctrl+f
find=$(window_named '^Find$')
[ -n "$find" ] || { echo "Ctrl+F showed no Find dialog"; exit 1; }
xdotool windowfocus --sync "$find"
xdotool type --delay 30 'abc'
xdotool key Return
gone '^Find$' || { echo "the Find dialog stayed after finding"; exit 1; }
xdotool windowfocus --sync "$window"
xdotool key ctrl+f
find=$(window_named '^Find$')
[ -n "$find" ] || { echo "no Find dialog the second time"; exit 1; }
xdotool windowfocus --sync "$find"
# The list holds "abc" now. Its popup is one more window of the program's, waited for.
windows() { xdotool search --onlyvisible --pid "$app_pid" 2>/dev/null | wc -l; }
before=$(windows)
xdotool key alt+Down
for _ in $(seq 50); do [ "$(windows)" -gt "$before" ] && break; sleep 0.1; done
[ "$(windows)" -gt "$before" ] || { echo "Alt+Down opened no list"; exit 1; }
xdotool key Escape
for _ in $(seq 50); do [ "$(windows)" -le "$before" ] && break; sleep 0.1; done
# The release of Esc has to be given its time to arrive before the dialog is looked at.
sleep 0.5
xdotool search --onlyvisible --name '^Find$' >/dev/null ||
  { echo "Esc with the list open closed the Find dialog"; exit 1; }
xdotool key Escape
gone '^Find$' || { echo "Esc with the list closed left the Find dialog open"; exit 1; }

xdotool windowfocus --sync "$window"
xdotool key alt+f
sleep 0.3
xdotool key x
for _ in $(seq 100); do kill -0 "$app_pid" 2>/dev/null || break; sleep 0.1; done
if kill -0 "$app_pid" 2>/dev/null; then echo "the program did not end"; exit 1; fi
status=0
wait "$app_pid" || status=$?
app_pid=""
[ "$status" = 0 ] || { echo "exit status $status"; cat "$work/app.log"; exit 1; }

# Enter put the filter text at the top of the list, which the settings keep.
settings=$XDG_CONFIG_HOME/Halvaro/Quillmere.conf
grep -qx '0=\*\.zz' "$settings" || { echo "the filter text is not first in the list:"; cat "$settings"; exit 1; }
echo "ok"
