#!/bin/bash
# The tab row and the zoom with the real mouse and keys: a tab's close button closes that
# document (an unmodified one at once, a modified one after the "has changed" question) and
# leaves the current one current; a middle click closes a tab; the wheel over the row does
# not switch documents; a tab dragged to the end takes its place in the Window menu, in
# Next and Previous File and in the order the next start restores. Ctrl+Plus (with Shift),
# Ctrl+=, keypad plus, Ctrl+Minus, keypad minus, Ctrl+0 and Ctrl+wheel step the zoom,
# which the next start keeps.
#
# The close buttons are found in a screenshot (screen.py), with the mouse moved off the tab
# row first, since a button under it is drawn otherwise; the zoom shows as fewer lines of
# text in the editor.
set -euo pipefail
program=$1
window_close=$2
source "$(dirname "$0")/lib.sh"
e2e_require Xvfb xdotool xwd python3
e2e_setup
e2e_start_xvfb
screen=$(dirname "$0")/screen.py

for name in a b d; do printf '%s\n' "$name" >"$work/$name.txt"; done
# Enough lines to fill the editor, their text clear of the gutter and the caret.
for _ in $(seq 200); do printf '        c\n'; done >"$work/c.txt"
settings=$XDG_CONFIG_HOME/Halvaro/Quillmere.conf

# One line per tab, left to right: "buttonX buttonY captionX"; nothing until there are
# exactly $1 tabs.
tabs() {
  xdotool mousemove 600 400
  xwd -root -silent | python3 "$screen" buttons "$1"
}

# Waits until there are $1 tabs and puts their places in the array "tab".
wait_tabs() {
  local count=$1
  e2e_until '[ "$(tabs "$count" | wc -l)" = "$count" ]' ||
    { echo "not $count tabs"; return 1; }
  mapfile -t tab < <(tabs "$count")
}

# The captions Next File walks through from the first tab, which Window > 1 activates.
walk() {
  local window=$1 count=$2 i
  e2e_open_menu alt+w
  xdotool key Return
  e2e_keys_handled "$window"
  walked=$(xdotool getwindowname "$window")
  for ((i = 1; i < count; ++i)); do
    local before
    before=$(xdotool getwindowname "$window")
    xdotool key ctrl+alt+Right
    e2e_until '[ "$(xdotool getwindowname "$window")" != "$before" ]' ||
      { echo "Next File stayed on $before"; return 1; }
    walked="$walked|$(xdotool getwindowname "$window")"
  done
}

caption_of() { echo "Quillmere - $work/$1.txt"; }
# The lines of text the editor shows, right of the explorer and the gutter.
editor_lines() { xwd -root -silent | python3 "$screen" lines 215 85 600 440; }
click_at() { xdotool mousemove "$1" "$2" click "$3"; }

e2e_start "$program" "$work/a.txt" "$work/b.txt" "$work/c.txt" "$work/d.txt"
window=$(e2e_main_window)
e2e_expect_caption "$window" "$(caption_of d)"
e2e_focus "$window"
wait_tabs 4

# The close button of an unmodified tab that is not the current one: it goes, d stays.
read -r x y _ <<<"${tab[0]}"
click_at "$x" "$y" 1
wait_tabs 3
e2e_expect_caption "$window" "$(caption_of d)"

# A modified document closed by its button while another is current: the question names
# it; Yes saves it. Then c, unmodified, goes by a middle click on its caption.
e2e_focus "$window"
xdotool type --delay 30 'X'
xdotool key ctrl+alt+Left
e2e_expect_caption "$window" "$(caption_of c)"
# The modified mark widens d's tab: its places are taken again.
wait_tabs 3
read -r x y _ <<<"${tab[2]}"
click_at "$x" "$y" 1
box=$(e2e_window '^Information$')
[ -n "$box" ] || { echo "no question for the modified document"; exit 1; }
e2e_focus "$box"
xdotool key alt+y
e2e_gone '^Information$' || { echo "the question stayed"; exit 1; }
e2e_until '[ "$(cat "$work/d.txt")" = "Xd" ]' || { echo "d.txt not saved:"; cat "$work/d.txt"; exit 1; }
wait_tabs 2
e2e_expect_caption "$window" "$(caption_of c)"
read -r _ y x <<<"${tab[1]}"
click_at "$x" "$y" 2
e2e_until '[ -z "$(tabs 2)" ]' || { echo "the middle click closed nothing"; exit 1; }
e2e_expect_caption "$window" "$(caption_of b)"

# Four tabs again: b, then a, c, d, which a second start hands to this program. The wheel
# over the row leaves the current document as it is, both ways.
"$program" "$work/a.txt" "$work/c.txt" "$work/d.txt" >"$work/second.log" 2>&1
e2e_expect_caption "$window" "$(caption_of d)"
e2e_focus "$window"
wait_tabs 4
read -r _ y x <<<"${tab[1]}"
xdotool mousemove "$x" "$y" click 5 click 5 click 4
e2e_keys_handled "$window"
e2e_expect_caption "$window" "$(caption_of d)"

# b dragged past the last tab: a c d b.
read -r _ y x <<<"${tab[0]}"
read -r end _ _ <<<"${tab[3]}"
xdotool mousemove "$x" "$y" mousedown 1
for ((step = x; step < end + 30; step += 10)); do xdotool mousemove "$step" "$y"; done
xdotool mouseup 1
walk "$window" 4
want="$(caption_of a)|$(caption_of c)|$(caption_of d)|$(caption_of b)"
[ "$walked" = "$want" ] || { echo "order after the drag: $walked"; exit 1; }
# The Window menu's last item is the dragged tab's now.
xdotool key ctrl+alt+Left
e2e_expect_caption "$window" "$(caption_of d)"
e2e_open_menu alt+w
xdotool key Up Return
e2e_expect_caption "$window" "$(caption_of b)"

# Zoom, on c with its caret line scrolled out of sight: three steps up show fewer lines,
# Ctrl+0 as many as before. Then each key once, +3 -2, and one Ctrl+wheel notch: 2.
e2e_focus "$window"
xdotool key ctrl+alt+Left ctrl+alt+Left
e2e_expect_caption "$window" "$(caption_of c)"
xdotool key ctrl+Down ctrl+Down ctrl+Down
e2e_keys_handled "$window"
xdotool mousemove 600 400
before=$(editor_lines)
xdotool key ctrl+plus ctrl+plus ctrl+plus
e2e_keys_handled "$window"
e2e_until '[ "$(editor_lines)" -lt "$before" ]' || { echo "no zoom: $(editor_lines) lines"; exit 1; }
xdotool key ctrl+0
e2e_keys_handled "$window"
e2e_until '[ "$(editor_lines)" = "$before" ]' || { echo "no reset: $(editor_lines) lines"; exit 1; }
xdotool key ctrl+equal ctrl+KP_Add ctrl+plus ctrl+minus ctrl+KP_Subtract
read -r _ y x <<<"${tab[0]}"
xdotool mousemove "$x" $((y + 80)) keydown ctrl click 4 keyup ctrl
e2e_keys_handled "$window"
"$window_close" "$window"
e2e_expect_exit
grep -qx 'Editor%20Zoom=2' "$settings" || { echo "zoom not kept:"; grep -i zoom "$settings"; exit 1; }
grep -qx 'Font%20Size=9' "$settings" || { echo "the chosen font changed:"; grep Font "$settings"; exit 1; }

# The next start: the dragged order, the zoom as it was left; Ctrl+Minus twice is no zoom.
e2e_start "$program"
window=$(e2e_main_window)
e2e_focus "$window"
walk "$window" 4
[ "$walked" = "$want" ] || { echo "order restored: $walked"; exit 1; }
xdotool key ctrl+minus ctrl+KP_Subtract
e2e_keys_handled "$window"
"$window_close" "$window"
e2e_expect_exit
grep -qx 'Editor%20Zoom=0' "$settings" || { echo "zoom after the restart:"; grep -i zoom "$settings"; exit 1; }
echo "ok"
