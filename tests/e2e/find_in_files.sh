#!/bin/bash
# Find in Files with real keys: Ctrl+Shift+F asks, Enter searches a folder (a binary file
# and a .git folder in it are passed over), the first result has the focus, Enter opens it
# with the match selected, so typing replaces the match in the right line; F4 steps on to the
# next result in another file.
set -euo pipefail
program=$1
source "$(dirname "$0")/lib.sh"
e2e_require Xvfb xdotool
e2e_setup
e2e_start_xvfb

tree="$work/site"
mkdir -p "$tree/js" "$tree/.git"
printf 'first line\nsecond line\nvar needle = 1;\n' >"$tree/a.txt"
printf '// top\nfunction f() {\n  return 0;\n}\nlet x = needle;\n' >"$tree/js/b.js"
printf 'needle\0binary\n' >"$tree/bin.dat"
printf 'needle\n' >"$tree/.git/HEAD"

cd "$work"
e2e_start "$program"
window=$(e2e_main_window)
e2e_focus "$window"

xdotool key ctrl+shift+f
dialog=$(e2e_window '^Find in Files$')
[ -n "$dialog" ] || { echo "Ctrl+Shift+F showed no dialog"; exit 1; }
e2e_focus "$dialog"
xdotool type --delay 20 'needle'
# Past the replacement text to the folder.
xdotool key Tab Tab ctrl+a
xdotool type --delay 5 "$tree"
xdotool key Return
e2e_gone '^Find in Files$' || { echo "Enter left the dialog open"; exit 1; }

# Enter on the first result (a.txt: the walk lists a folder's files before its subfolders)
# opens it with the match selected; typing replaces it. A Return that comes before the first
# result is there does nothing; only then, after a generous wait for the caption, is it
# pressed again.
e2e_focus "$window"
opened=""
for _ in $(seq 6); do
  xdotool key Return
  for _ in $(seq 50); do
    opened=$(xdotool search --onlyvisible --name "^Quillmere - .*a.txt\$" 2>/dev/null | head -n1 || true)
    [ -n "$opened" ] && break 2
    sleep 0.1
  done
done
[ -n "$opened" ] || { echo "Enter opened no result"; cat "$work/app.log"; exit 1; }
xdotool type --delay 20 'NEEDLE'
xdotool key ctrl+s
printf 'first line\nsecond line\nvar NEEDLE = 1;\n' >"$work/expected.a"
e2e_until 'cmp -s "$tree/a.txt" "$work/expected.a"' || { echo "a.txt:"; cat "$tree/a.txt"; exit 1; }

# F4 goes on to the next result: the other file, its fifth line.
xdotool key F4
opened=$(e2e_window "^Quillmere - .*b.js\$")
[ -n "$opened" ] || { echo "F4 opened no second result"; exit 1; }
xdotool type --delay 20 'pin'
xdotool key ctrl+s
printf '// top\nfunction f() {\n  return 0;\n}\nlet x = pin;\n' >"$work/expected.b"
e2e_until 'cmp -s "$tree/js/b.js" "$work/expected.b"' || { echo "b.js:"; cat "$tree/js/b.js"; exit 1; }

e2e_open_menu alt+f
xdotool key x
e2e_expect_exit
echo "ok"
