#!/bin/bash
# The look of the text with real keys: Ctrl+M on a page's start tag moves the caret to its end
# tag (a letter typed there lands in it), and View > Colour Scheme > Dark chosen with the menu's
# keys turns the editor's page dark, as a screenshot of the window shows. With
# E2E_SCREENSHOT=PATH the screenshot is kept there as PNG (docs/dark-scheme.png comes so).
set -euo pipefail
program=$1
source "$(dirname "$0")/lib.sh"
e2e_require Xvfb xdotool xwd xwdtopnm pamcut pamsumm ppmtopgm pnmtopng
e2e_setup
e2e_start_xvfb

mkdir "$work/site"
file="$work/site/page.html"
cat >"$file" <<'PAGE'
<div id="main">
  <h1 class="title">Guest book</h1>
  <p>Sign (and say hello) <b>here</b>.</p>
  <script language="javascript">
    function check(form) { return [form.name, form.text].every(f => f.value != ""); }
  </script>
</div>
PAGE
printf 'body { color: #333; }\n' >"$work/site/style.css"
# The explorer shows the page's folder.
mkdir -p "$XDG_CONFIG_HOME/Halvaro"
printf '[General]\nTree%%20Folder=%s/\n' "$work/site" >"$XDG_CONFIG_HOME/Halvaro/Quillmere.conf"
e2e_start "$program" "$file"
window=$(e2e_main_window)
e2e_focus "$window"

# The caret starts on the "<" of <div>: Ctrl+M goes to the name of </div>.
xdotool key ctrl+m
xdotool type X
xdotool key ctrl+s
e2e_until 'grep -q "^</Xdiv>$" "$file"' || { echo "Ctrl+M did not reach </div>:"; cat "$file"; exit 1; }
# Undone and saved again, the caret stands in </div>, whose partner is drawn with it.
xdotool key ctrl+z ctrl+s
e2e_until 'grep -q "^</div>$" "$file"' || { echo "the undo was not saved:"; cat "$file"; exit 1; }

# View, Colour Scheme, Dark by their accelerators.
e2e_open_menu alt+v
xdotool key c
xdotool key d

# The editor's page: the lower right of the window, below the text and right of the explorer.
editor_mean() {
  xwd -silent -id "$window" | xwdtopnm 2>/dev/null >"$work/shot.ppm" || return 1
  local width height
  read -r width height < <(pamfile "$work/shot.ppm" | sed -E 's/.* ([0-9]+) by ([0-9]+) .*/\1 \2/')
  pamcut -left $((width * 55 / 100)) -top $((height * 55 / 100)) -width $((width * 35 / 100)) \
         -height $((height * 20 / 100)) "$work/shot.ppm" | ppmtopgm | pamsumm -mean -brief
}
dark() {
  local mean
  mean=$(editor_mean) || return 1
  awk -v m="$mean" 'BEGIN { exit !(m < 60) }'
}
e2e_until dark || { echo "the editor is not dark: mean grey $(editor_mean)"; exit 1; }
if [ -n "${E2E_SCREENSHOT:-}" ]; then
  pnmtopng -compression 9 "$work/shot.ppm" >"$E2E_SCREENSHOT"
fi

e2e_open_menu alt+f
xdotool key x
e2e_expect_exit
echo "ok"
