#!/bin/bash
# The Tools menu's line commands with their real keys: Ctrl+D duplicates the caret's line,
# Alt+Up moves it up, Ctrl+/ comments it in the file's language, Ctrl+Shift+K deletes a line;
# the saved file holds exactly that.
set -euo pipefail
program=$1
source "$(dirname "$0")/lib.sh"
e2e_require Xvfb xdotool
e2e_setup
e2e_start_xvfb

file="$work/page.js"
printf 'one();\ntwo();\n' >"$file"
e2e_start "$program" "$file"
window=$(e2e_main_window)
e2e_focus "$window"

# The caret starts on line 1: down to "two();", duplicate it, move the copy up twice, comment
# it, then delete the line below it ("one();").
xdotool key Down ctrl+d alt+Up alt+Up ctrl+slash Down ctrl+shift+k ctrl+s
printf '// two();\ntwo();\n' >"$work/expected"
e2e_until 'cmp -s "$file" "$work/expected"' || { echo "saved file differs:"; cat "$file"; exit 1; }

e2e_open_menu alt+f
xdotool key x
e2e_expect_exit
echo "ok"
