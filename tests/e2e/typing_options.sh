#!/bin/bash
# The typing options with real keys. With every option as a first start has it, Tab, Enter,
# Backspace and "(" do what they always did. Then Insert Spaces, Smart Indent, Auto-Close
# Brackets, Trim Trailing Whitespace on Save and a tab width of 2 are chosen in the Tools
# menu with its access keys, and typing in a script and in a page saves exactly the bytes
# those options make. The choices are kept: the next start types with them still on.
set -euo pipefail
program=$1
source "$(dirname "$0")/lib.sh"
e2e_require Xvfb xdotool
e2e_setup
e2e_start_xvfb

# Saves the current document and waits until the file holds the expected bytes.
save_and_expect() {
  local file=$1 expected=$2
  printf '%s' "$expected" >"$work/expected"
  xdotool key ctrl+s
  e2e_until 'cmp -s "$file" "$work/expected"' ||
    { echo "$(basename "$file") differs:"; od -c "$file" | head -20; exit 1; }
}

# Chooses a Tools menu item by its access keys, and waits until the menu is gone again.
tools_item() {
  e2e_open_menu alt+t
  xdotool key "$@"
  e2e_until '[ "$(e2e_window_count)" -eq 1 ]' || { echo "the Tools menu stayed open"; exit 1; }
}

printf '  if (a) {\n' >"$work/plain.c"
printf 'x = 1;   \n' >"$work/typed.js"
printf '<ul><li>one\n' >"$work/page.html"
e2e_start "$program" "$work/page.html" "$work/typed.js" "$work/plain.c"
window=$(e2e_main_window)
e2e_focus "$window"

# Options off: Enter keeps the indent only, Tab is a tab, "(" comes alone and Backspace
# takes it, an apostrophe is one character.
xdotool key End Return Tab
xdotool type 'f('
xdotool key BackSpace apostrophe
save_and_expect "$work/plain.c" $'  if (a) {\n  \tf\'\n'

tools_item s
tools_item i
tools_item c
tools_item v
tools_item w 2

# The script: pairs typed and stepped over, Enter between braces, Tab to the next stop of
# 2, Backspace in the indent back a whole stop, Backspace inside a fresh pair; the save
# trims the line ends.
xdotool key ctrl+alt+Left End Return
xdotool type 'if (a) {'
xdotool key Return
xdotool type 's = "hi";'
xdotool key Tab Return BackSpace
xdotool type 'b('
xdotool key BackSpace
save_and_expect "$work/typed.js" $'x = 1;\nif (a) {\n  s = "hi";\nb\n}\n'

# The page: "</" closes the open elements one after the other.
xdotool key ctrl+alt+Left End
xdotool type '</</'
save_and_expect "$work/page.html" $'<ul><li>one</li></ul>\n'

e2e_open_menu alt+f
xdotool key x
e2e_expect_exit

# The next start has the options still on: Python after a colon indents by 2 spaces.
printf '' >"$work/next.py"
e2e_start "$program" "$work/next.py"
window=$(e2e_main_window)
e2e_focus "$window"
xdotool type 'if a:'
xdotool key Return
xdotool type 'f(x'
save_and_expect "$work/next.py" $'if a:\n  f(x)\n'
e2e_open_menu alt+f
xdotool key x
e2e_expect_exit
echo "ok"
