#!/bin/bash
# Column Select with real keys under an X server of this run's own: Ctrl+Shift+C reaches the
# mode from the editor, Shift+arrows make a block, typing writes on every line of it, and a
# block copied with Ctrl+C goes back in with Ctrl+V as a block at the caret, padding a short
# line; the saved file holds exactly that.
set -euo pipefail
program=$1
source "$(dirname "$0")/lib.sh"
e2e_require Xvfb xdotool
e2e_setup
e2e_start_xvfb

file="$work/block.txt"
printf 'abcd\nabcd\nab\n' >"$file"

"$program" "$file" >"$work/app.log" 2>&1 &
app_pid=$!

window=""
for _ in $(seq 200); do
  window=$(xdotool search --onlyvisible --name '^Quillmere - ' 2>/dev/null | head -n1 || true)
  [ -n "$window" ] && break
  sleep 0.1
done
[ -n "$window" ] || { echo "no main window"; cat "$work/app.log"; exit 1; }
xdotool windowfocus --sync "$window"
sleep 0.3

# The block: column 2 of the three lines ("b" on each).
xdotool key ctrl+Home Right ctrl+shift+c shift+Down shift+Down shift+Right
xdotool key ctrl+c
xdotool type --delay 30 'XY'
# Back to the end of the first line, and the block in again there.
xdotool key ctrl+Home End ctrl+v
xdotool key ctrl+s

expected="$work/expected"
printf 'aXYcdb\naXYcdb\naXY  b\n' >"$expected"
for _ in $(seq 100); do cmp -s "$file" "$expected" && break; sleep 0.1; done
cmp "$file" "$expected" || { echo "saved file differs:"; od -c "$file" | head; exit 1; }

xdotool key alt+f
sleep 0.3
xdotool key x
for _ in $(seq 100); do kill -0 "$app_pid" 2>/dev/null || break; sleep 0.1; done
if kill -0 "$app_pid" 2>/dev/null; then echo "the program did not end"; exit 1; fi
status=0
wait "$app_pid" || status=$?
app_pid=""
[ "$status" = 0 ] || { echo "exit status $status"; cat "$work/app.log"; exit 1; }
echo "ok"
