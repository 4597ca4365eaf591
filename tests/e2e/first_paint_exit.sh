#!/bin/bash
# The start-up timing's way of starting (QM_EXIT_AFTER_FIRST_PAINT, as bench/startup.sh runs
# it): the program shows its window with the file, ends by itself with status 0, leaves the
# file's bytes as they were, and leaves no instance socket nor recovery lock behind, so the
# next start is a first start again (it opens its own window, not one handed over). A small
# file of odd bytes and one big enough to be read by several threads.
#   first_paint_exit.sh QUILLMERE
set -uo pipefail
program=$1
source "$(dirname "$0")/lib.sh"
e2e_require Xvfb python3 timeout
e2e_setup
e2e_start_xvfb

python3 - "$work" <<'PY'
import sys
work = sys.argv[1]
# CR LF breaks, a NUL, bytes that are no UTF-8, a lone CR, no break after the last line.
open(work + "/odd.html", "wb").write(
    b"<p>one</p>\r\n\x00two \xff\xfe\r\n<b>three\r</b>\r\n" * 50 + b"last")
lines = []
size = 0
i = 0
while size < 17 * 1000 * 1000:
    line = '<div class="row" id="r%d"><a href="p%d.html">item %d</a></div>\n' % (i, i, i)
    lines.append(line)
    size += len(line)
    i += 1
open(work + "/big.html", "w").write("".join(lines))
PY

recovery=$HOME/.local/share/Halvaro/Quillmere/recovery
failed=0
for name in odd.html big.html; do
  cp "$work/$name" "$work/$name.before"
  for round in 1 2; do
    QM_EXIT_AFTER_FIRST_PAINT=1 timeout 60 "$program" "$work/$name" >"$work/out" 2>&1
    status=$?
    left=$(ls -A "$XDG_RUNTIME_DIR"; ls "$recovery" 2>/dev/null | grep '\.lock$')
    if [ "$status" != 0 ]; then
      echo "FAIL $name, start $round: exit status $status"; cat "$work/out"; failed=1
    elif ! cmp -s "$work/$name" "$work/$name.before"; then
      echo "FAIL $name, start $round: the file changed"; failed=1
    elif [ -n "$left" ]; then
      echo "FAIL $name, start $round: left behind: $left"; failed=1
    elif grep -q 'does not answer' "$work/out"; then
      echo "FAIL $name, start $round: not a first start"; cat "$work/out"; failed=1
    else
      echo "ok $name, start $round"
    fi
  done
done
exit $failed
