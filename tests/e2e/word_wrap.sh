#!/bin/bash
# Word Wrap with real keys: Alt+Z wraps a long line of words; Down then goes to the next row
# of the same line, Home and End go to the row's start and end first and to the line's on a
# second press; Alt+Z again unwraps, and Down goes to the next line. While wrapping, Column
# Select's Ctrl+Shift+C does nothing, so Shift+arrows select as usual. The saved file shows
# where each letter went; the setting is kept.
set -euo pipefail
program=$1
source "$(dirname "$0")/lib.sh"
e2e_require Xvfb xdotool
e2e_setup
e2e_start_xvfb

file="$work/words.txt"
word='aaaaaaaaa '
line=""
for _ in $(seq 199); do line+=$word; done
line+='aaaaaaaaa'
printf '%s\nsecond\nabcd\nabcd\n' "$line" >"$file"
e2e_start "$program" "$file"
window=$(e2e_main_window)
e2e_focus "$window"

# Wrapped: X at the second row's start, Y before it (Home: that row's start), Z at the line's
# start (Home twice), W at the end of the first row (End), V at the line's end (End twice).
xdotool key alt+z ctrl+Home Down
xdotool type X
xdotool key Home
xdotool type Y
xdotool key Home Home
xdotool type Z
xdotool key End
xdotool type W
xdotool key End End
xdotool type V
# Unwrapped, Down is the next line.
xdotool key alt+z ctrl+Home Down
xdotool type U
# Wrapped again: "a|bcd" to "ab|cd" a line below, selected as text, not as a block.
xdotool key alt+z ctrl+shift+c ctrl+End Up Home Right shift+Down shift+Right
xdotool type Q
xdotool key ctrl+s

e2e_until '[ "$(sed -n 3p "$file")" = aQcd ]' || { echo "not saved as expected:"; cat "$file"; exit 1; }
first=$(sed -n 1p "$file")
a9=aaaaaaaaa
pattern="^Z($a9 )+W($a9 )*YX($a9 )+${a9}V\$"
[[ $first =~ $pattern ]] || { echo "line 1 is not as the rows make it: $first"; exit 1; }
[ "$(sed -n 2p "$file")" = Usecond ] || { echo "line 2: $(sed -n 2p "$file")"; exit 1; }
[ "$(wc -l <"$file")" = 3 ] || { echo "expected 3 lines:"; cat "$file"; exit 1; }

e2e_open_menu alt+f
xdotool key x
e2e_expect_exit
grep -Eq '^Word( |%20)Wrap=1$' "$XDG_CONFIG_HOME/Halvaro/Quillmere.conf" ||
  { echo "Word Wrap is not kept:"; cat "$XDG_CONFIG_HOME/Halvaro/Quillmere.conf"; exit 1; }
echo "ok"
