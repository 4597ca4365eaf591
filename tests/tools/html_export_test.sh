#!/bin/bash
# The HTML export is a web page:
#   html_export_test.sh parse QUILLMERE_HIGHLIGHT SOURCE_DIR
#     it parses as HTML5 without a single parse error;
#   html_export_test.sh render QUILLMERE_HIGHLIGHT SOURCE_DIR
#     a browser draws it in the colours it names (headless Chromium's screenshot of the
#     sample page shows each text colour and the background).
# Exit 77 (skipped) where Debian's python3-html5lib or chromium is not installed.
set -euo pipefail
mode=$1
tool=$2
source=$3
here=$(dirname "$0")
# Debian's own interpreter, which sees python3-html5lib, whatever python3 comes first in PATH.
python=/usr/bin/python3
[ -x "$python" ] || python=$(command -v python3 || true)
[ -n "$python" ] && "$python" -c 'import html5lib' 2>/dev/null ||
  { echo "skipped: python3-html5lib is not installed"; exit 77; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
  echo "FAIL: $*"
  exit 1
}

# Pages of every highlighter family, and text that needs escaping.
printf '<b>&amp; "x" < y > z</b>\n\tif (a < b && c > d) {}\n' >"$work/escapes.html"
for page in "$source/docs/sample/guestbook.php" "$source/docs/sample/style.css" \
            "$work/escapes.html" "$source/tests/tools/html_export_test.sh"; do
  "$tool" --format html "$page" >"$work/page.html" || fail "export of $page"
  "$python" "$here/html_export_check.py" parse "$work/page.html" || fail "$page exported"
done
[ "$mode" = parse ] && { echo "ok"; exit 0; }

browser=""
for name in chromium chromium-browser; do
  command -v "$name" >/dev/null && { browser=$name; break; }
done
[ -n "$browser" ] || { echo "skipped: chromium is not installed"; exit 77; }
"$tool" --format html "$source/docs/sample/guestbook.php" >"$work/guestbook.html"
# The whole sample fits the window, so every colour it uses is in the picture. As root the
# browser runs only without its sandbox; it gets folders of its own.
mkdir -p "$work/home"
HOME=$work/home XDG_CONFIG_HOME=$work/home XDG_CACHE_HOME=$work/home \
  timeout 120 "$browser" --headless --no-sandbox --disable-gpu --hide-scrollbars \
  --no-first-run --user-data-dir="$work/profile" --window-size=1000,1000 \
  --screenshot="$work/guestbook.png" "file://$work/guestbook.html" >"$work/browser.log" 2>&1 ||
  { tail -20 "$work/browser.log"; fail "$browser --headless --screenshot"; }
[ -s "$work/guestbook.png" ] || { tail -20 "$work/browser.log"; fail "no screenshot"; }
"$python" "$here/html_export_check.py" colours "$work/guestbook.html" "$work/guestbook.png" ||
  fail "the screenshot lacks the page's colours"
echo "ok"
