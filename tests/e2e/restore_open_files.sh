#!/bin/bash
# Starts quillmere with two files, makes the first one the active tab, closes the window
# with its close button (the message a window manager sends), starts it again with no
# arguments, and finds both files reopened in their order with the same tab active.
# Everything the program could write goes to a folder of this run's own.
set -euo pipefail
program=$1
window_close=$2
source "$(dirname "$0")/lib.sh"
e2e_require Xvfb xdotool
e2e_setup
e2e_start_xvfb

mkdir -p "$work/site pages"
first="$work/site pages/index.html"
second="$work/site pages/style.css"
printf '<p>first</p>\n' >"$first"
printf 'p { color: red }\n' >"$second"

e2e_start "$program" "$first" "$second"
window=$(e2e_main_window)
e2e_expect_caption "$window" "Quillmere - $second"
e2e_focus "$window"
# View > Previous File: the first file becomes the active tab.
xdotool key ctrl+alt+Left
e2e_expect_caption "$window" "Quillmere - $first"
"$window_close" "$window"
e2e_expect_exit
settings="$XDG_CONFIG_HOME/Halvaro/Quillmere.conf"
[ -s "$settings" ] || { echo "no settings written at $settings"; exit 1; }

e2e_start "$program"
window=$(e2e_main_window)
e2e_expect_caption "$window" "Quillmere - $first"
e2e_focus "$window"
# Exactly two tabs, in their order: Next goes to the second and no further; Previous goes
# back to the first and no further. A key that changes nothing is proved handled before the
# caption is read again.
xdotool key ctrl+alt+Right
e2e_expect_caption "$window" "Quillmere - $second"
xdotool key ctrl+alt+Right
e2e_keys_handled "$window"
e2e_expect_caption "$window" "Quillmere - $second"
xdotool key ctrl+alt+Left
e2e_expect_caption "$window" "Quillmere - $first"
xdotool key ctrl+alt+Left
e2e_keys_handled "$window"
e2e_expect_caption "$window" "Quillmere - $first"
"$window_close" "$window"
e2e_expect_exit
echo "ok"
