#!/bin/bash
# Starts quillmere on a file under its own X server, types into it, saves with Ctrl+S,
# closes the tab with Ctrl+W, leaves with File > Exit, and compares the file byte for byte.
# Everything the program could write goes to a folder of this run's own.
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

e2e_start "$program" "$file"
window=$(e2e_main_window)
caption=$(xdotool getwindowname "$window")
[ "$caption" = "Quillmere - $file" ] || { echo "caption: $caption"; exit 1; }

e2e_focus "$window"
xdotool type --delay 30 '<h1>Hello</h1>'
xdotool key Return
xdotool key ctrl+s

expected="$work/expected"
printf '<h1>Hello</h1>\n<p>one</p>\n<p>two</p>\n' >"$expected"
e2e_until 'cmp -s "$file" "$expected"' || { echo "saved file differs:"; od -c "$file" | head; exit 1; }

# Closing the only tab leaves a new untitled one.
xdotool key ctrl+w
e2e_expect_caption "$window" "Quillmere - Untitled"

# File > Exit: nothing is modified, so the program ends on its own.
e2e_open_menu alt+f
xdotool key x
e2e_expect_exit
cmp "$file" "$expected"
echo "ok"
