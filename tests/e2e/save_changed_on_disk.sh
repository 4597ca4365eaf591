#!/bin/bash
# Saving over a file that another program changed since it was opened: the question comes
# up, Escape (No) writes nothing and keeps the document modified, Return (Yes, the default)
# writes it. Real keys under its own X server; everything the program could write goes to
# a folder of this run's own.
set -euo pipefail
program=$1
source "$(dirname "$0")/lib.sh"
e2e_require Xvfb xdotool
e2e_setup
e2e_start_xvfb

# A file with LF breaks and a blank in its name, in a folder with a blank too.
mkdir -p "$work/my pages"
file="$work/my pages/index page.html"
printf '<p>one</p>\n<p>two</p>\n' >"$file"

"$program" "$file" >"$work/app.log" 2>&1 &
app_pid=$!

window=""
for _ in $(seq 200); do
  window=$(xdotool search --onlyvisible --name '^Quillmere - ' 2>/dev/null | head -n1 || true)
  [ -n "$window" ] && break
  sleep 0.1
done
[ -n "$window" ] || { echo "no main window"; cat "$work/app.log"; exit 1; }
caption=$(xdotool getwindowname "$window")
[ "$caption" = "Quillmere - $file" ] || { echo "caption: $caption"; exit 1; }


xdotool windowfocus --sync "$window"
sleep 0.3
xdotool type --delay 30 'mine'
# Another program rewrites the file meanwhile.
printf 'theirs\n' >"$file"

question() {  # waits for the question box and gives it the keyboard
  local box=""
  for _ in $(seq 100); do
    box=$(xdotool search --onlyvisible --name '^Warning$' 2>/dev/null | head -n1 || true)
    [ -n "$box" ] && break
    sleep 0.1
  done
  [ -n "$box" ] || { echo "no question about the change on disk"; cat "$work/app.log"; exit 1; }
  xdotool windowfocus --sync "$box"
}

xdotool key ctrl+s
question
xdotool key Escape
for _ in $(seq 100); do
  [ -z "$(xdotool search --onlyvisible --name '^Warning$' 2>/dev/null)" ] && break
  sleep 0.1
done
printf 'theirs\n' | cmp - "$file" || { echo "No wrote the file"; exit 1; }

# Still modified: Ctrl+S asks again, and Yes writes.
xdotool windowfocus --sync "$window"
xdotool key ctrl+s
question
xdotool key Return
expected="$work/expected"
printf 'mine<p>one</p>\n<p>two</p>\n' >"$expected"
for _ in $(seq 100); do cmp -s "$file" "$expected" && break; sleep 0.1; done
cmp "$file" "$expected" || { echo "saved file differs:"; od -c "$file" | head; exit 1; }
