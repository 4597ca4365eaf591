#!/bin/bash
# A page of tens of MB with real keys right after it opens, as the line states below its
# first screen are found on other threads: Ctrl+End goes to the end and typing lands there,
# Ctrl+Home and typing at the top too; the saved file has both letters where they were typed
# and every other byte as it was.
set -euo pipefail
program=$1
source "$(dirname "$0")/lib.sh"
e2e_require Xvfb xdotool
e2e_setup
e2e_start_xvfb

file="$work/long page.html"
block=$'<p class="x">text &amp; more</p>\n<script>var a = 1; /* open\n*/ a++;</script>'
yes "$block" | head -n 1500000 >"$file" || true
expected="$work/expected"
# The file ends in a line break: the last line is the script's end, and Y goes after it.
{ printf 'Z'; head -c -1 "$file"; printf 'Y\n'; } >"$expected"

e2e_start "$program" "$file"
window=$(e2e_main_window)
e2e_focus "$window"
xdotool key ctrl+End
xdotool type Y
xdotool key ctrl+Home
xdotool type Z
xdotool key ctrl+s
e2e_until 'cmp -s "$file" "$expected"' ||
  { echo "saved file differs:"; cmp "$file" "$expected" || true; head -c 40 "$file" | od -c
    tail -c 40 "$file" | od -c; exit 1; }

e2e_open_menu alt+f
xdotool key x
e2e_expect_exit
echo "ok"
