#!/bin/bash
# An option that answers on the terminal without opening a window: exit status 0, nothing
# on standard error, and the first line printed as expected (for --version, the only line).
#   answers.sh PROGRAM OPTION FIRST_LINE
set -u
program=$1
option=$2
want=$3
err=$(mktemp)
trap 'rm -f "$err"' EXIT
status=0
out=$(env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb "$program" "$option" 2>"$err") || status=$?
[ "$status" = 0 ] || { echo "FAIL: exit status $status"; cat "$err"; exit 1; }
[ ! -s "$err" ] || { echo "FAIL: standard error:"; cat "$err"; exit 1; }
first=${out%%$'\n'*}
[ "$first" = "$want" ] || { echo "FAIL: first line '$first', wanted '$want'"; exit 1; }
if [ "$option" = --version ] && [ "$out" != "$want" ]; then
  echo "FAIL: more than one line: $out"; exit 1
fi
echo "ok"
