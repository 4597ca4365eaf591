#!/bin/bash
# File > Save with Encoding with real keys: the File menu opened with Alt+F and its item
# reached with the arrows; Esc in the list of encodings writes nothing; Down twice and Enter
# choose UTF-16 LE, and the file is written in it, mark included.
set -euo pipefail
program=$1
source "$(dirname "$0")/lib.sh"
e2e_require Xvfb xdotool od
e2e_setup
e2e_start_xvfb

file="$work/page.txt"
printf 'caf\xc3\xa9\n' >"$file"
e2e_start "$program" "$file"
window=$(e2e_main_window)
e2e_focus "$window"

# From the menu's first item, Up goes round to Exit, then Recent Files, Line Breaks and the
# item.
choose_save_with_encoding() {
  e2e_open_menu alt+f
  xdotool key Up Up Up Up Return
  dialog=$(e2e_window '^Save with Encoding$')
  [ -n "$dialog" ] || { echo "no Save with Encoding dialog"; exit 1; }
  e2e_focus "$dialog"
}

choose_save_with_encoding
xdotool key Escape
e2e_gone '^Save with Encoding$' || { echo "Esc left the list open"; exit 1; }
printf 'caf\xc3\xa9\n' >"$work/expected"
cmp -s "$file" "$work/expected" || { echo "Esc wrote the file:"; od -An -tx1 "$file"; exit 1; }

e2e_focus "$window"
choose_save_with_encoding
xdotool key Down Down Return
e2e_gone '^Save with Encoding$' || { echo "Enter left the list open"; exit 1; }
printf '\xff\xfec\x00a\x00f\x00\xe9\x00\n\x00' >"$work/expected"
e2e_until 'cmp -s "$file" "$work/expected"' ||
  { echo "not written as UTF-16 LE:"; od -An -tx1 "$file"; exit 1; }

e2e_focus "$window"
e2e_open_menu alt+f
xdotool key x
e2e_expect_exit
echo "ok"
