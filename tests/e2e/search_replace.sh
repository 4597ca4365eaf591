#!/bin/bash
# Find and Replace with real keys under an X server of this run's own: Esc closes the Find
# dialog when it is released, not when it is pressed; Enter in the Replace dialog asks the
# question, Yes to All replaces every occurrence; a search that meets nothing warns; the
# saved file holds the replacements byte for byte.
set -euo pipefail
program=$1
source "$(dirname "$0")/lib.sh"
e2e_require Xvfb xdotool
e2e_setup
e2e_start_xvfb

file="$work/words.txt"
printf 'one two\ntwo three\ntwo\n' >"$file"

e2e_start "$program" "$file"
window=$(e2e_main_window)
e2e_focus "$window"

xdotool key ctrl+f
find=$(e2e_window '^Find$')
[ -n "$find" ] || { echo "Ctrl+F showed no Find dialog"; exit 1; }
e2e_focus "$find"
xdotool keydown Escape
# That a press does nothing can only be given time to show; the release is awaited below.
sleep 0.5
xdotool search --onlyvisible --name '^Find$' >/dev/null || { echo "Esc closed on press"; exit 1; }
xdotool keyup Escape
e2e_gone '^Find$' || { echo "releasing Esc left the Find dialog open"; exit 1; }

e2e_focus "$window"
xdotool key ctrl+r
replace=$(e2e_window '^Replace$')
[ -n "$replace" ] || { echo "Ctrl+R showed no Replace dialog"; exit 1; }
e2e_focus "$replace"
xdotool type --delay 30 'two'
xdotool key Tab
xdotool type --delay 30 '2'
xdotool key Return
confirm=$(e2e_window '^Confirm$')
[ -n "$confirm" ] || { echo "no question before the replacement"; exit 1; }
e2e_focus "$confirm"
xdotool key alt+a
e2e_gone '^Confirm$' || { echo "the question stayed"; exit 1; }

e2e_focus "$window"
xdotool key ctrl+s
expected="$work/expected"
printf 'one 2\n2 three\n2\n' >"$expected"
e2e_until 'cmp -s "$file" "$expected"' || { echo "saved file differs:"; od -c "$file" | head; exit 1; }

xdotool key ctrl+f
find=$(e2e_window '^Find$')
[ -n "$find" ] || { echo "no Find dialog the second time"; exit 1; }
e2e_focus "$find"
xdotool type --delay 30 'two'
xdotool key Return
warning=$(e2e_window '^Warning$')
[ -n "$warning" ] || { echo "no warning for a text that is gone"; exit 1; }
e2e_focus "$warning"
xdotool key Return
e2e_gone '^Warning$' || { echo "the warning stayed"; exit 1; }

e2e_focus "$window"
e2e_open_menu alt+f
xdotool key x
e2e_expect_exit
cmp "$file" "$expected"
echo "ok"
