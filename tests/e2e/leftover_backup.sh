#!/bin/bash
# Opening a file beside the backup a dead save left: the question comes up before the
# window, and Return (Yes, the default) puts the old text back into the file before the
# window opens on it. Real keys under its own X server; everything the program could write
# goes to a folder of this run's own.
set -euo pipefail
program=$1
source "$(dirname "$0")/lib.sh"
e2e_require Xvfb xdotool
e2e_setup
e2e_start_xvfb

# A save in place that died half way: the file cut short, its old text in the backup.
mkdir -p "$work/pages"
file="$work/pages/page.html"
backup="$work/pages/.qmbackup-AbC123-page.html"
printf '<p>half' >"$file"
printf '<p>the old text</p>\n' >"$backup"

"$program" "$file" >"$work/app.log" 2>&1 &
app_pid=$!

box=""
for _ in $(seq 200); do
  box=$(xdotool search --onlyvisible --name '^Warning$' 2>/dev/null | head -n1 || true)
  [ -n "$box" ] && break
  sleep 0.1
done
[ -n "$box" ] || { echo "no offer of the backup"; cat "$work/app.log"; exit 1; }
xdotool windowfocus --sync "$box"
xdotool key Return

for _ in $(seq 100); do [ ! -e "$backup" ] && break; sleep 0.1; done
[ ! -e "$backup" ] || { echo "the backup is still there"; exit 1; }
printf '<p>the old text</p>\n' | cmp - "$file" || { echo "not put back:"; od -c "$file"; exit 1; }

window=""
for _ in $(seq 200); do
  window=$(xdotool search --onlyvisible --name '^Quillmere - ' 2>/dev/null | head -n1 || true)
  [ -n "$window" ] && break
  sleep 0.1
done
[ -n "$window" ] || { echo "no main window"; cat "$work/app.log"; exit 1; }
caption=$(xdotool getwindowname "$window")
[ "$caption" = "Quillmere - $file" ] || { echo "caption: $caption"; exit 1; }
