#!/bin/bash
# View > Highlighting > "Modern Syntax" and "SQL Dialect" > a dialect, chosen with the real
# keys of the menus: the choices are written to the settings at exit and are in force at the
# next start, where choosing "Modern Syntax" again turns it off and the dialect stays.
set -euo pipefail
program=$1
source "$(dirname "$0")/lib.sh"
e2e_require Xvfb xdotool
e2e_setup
e2e_start_xvfb

file="$work/query.sql"
printf 'select 1;\n' >"$file"
settings="$XDG_CONFIG_HOME/Halvaro/Quillmere.conf"

# Opens a submenu of the open menu with Right and waits until it is shown.
open_submenu() {
  local before
  before=$(e2e_window_count)
  xdotool key Right
  e2e_until '[ "$(e2e_window_count)" -gt "$before" ]' || { echo "no submenu"; return 1; }
}

# Waits until every menu has closed again.
menus_closed() {
  e2e_until '[ "$(e2e_window_count)" -eq 1 ]' || { echo "a menu stayed open"; return 1; }
}

# Highlighting is the ninth item of View (Previous File, Next File, the three Show items,
# Refresh and the two Execute items come before it; separators take no key); "Modern
# Syntax" and the "SQL Dialect" submenu are the last two of Highlighting; PostgreSQL is the
# second last dialect. An opened menu starts at its first item, and Up from there goes round
# to its last.
to_highlighting() {
  e2e_open_menu alt+v
  xdotool key Down Down Down Down Down Down Down Down
  open_submenu
}
toggle_modern() {
  to_highlighting
  xdotool key Up Up Return
  menus_closed
}
choose_postgresql() {
  to_highlighting
  xdotool key Up
  open_submenu
  xdotool key Up Up Return
  menus_closed
}
quit() {
  e2e_open_menu alt+f
  xdotool key x
  e2e_expect_exit
}
setting() {
  grep -E "^$1=" "$settings" | head -n1 | cut -d= -f2-
}

e2e_start "$program" "$file"
window=$(e2e_main_window)
e2e_focus "$window"
toggle_modern
choose_postgresql
quit
[ "$(setting 'Modern(%20| )Syntax')" = 1 ] || { echo "Modern Syntax not kept:"; cat "$settings"; exit 1; }
[ "$(setting 'SQL(%20| )Dialect')" = sqlPostgreSQL ] || { echo "dialect not kept:"; cat "$settings"; exit 1; }

# The second start has both in force: the item is checked, so choosing it turns it off; the
# dialect item stays checked and is written back as it was.
e2e_start "$program" "$file"
window=$(e2e_main_window)
e2e_focus "$window"
toggle_modern
quit
[ "$(setting 'Modern(%20| )Syntax')" = 0 ] || { echo "Modern Syntax was not restored checked:"; cat "$settings"; exit 1; }
[ "$(setting 'SQL(%20| )Dialect')" = sqlPostgreSQL ] || { echo "dialect not restored:"; cat "$settings"; exit 1; }
echo "ok"
