#!/bin/bash
# quillmere with an option neither it nor Qt knows, and no display: a message naming the
# option and the usage on standard error, nothing on standard output, exit status 2.
#   bad_option.sh QUILLMERE
set -uo pipefail
program=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0
for option in --bogus -x --reverse=1; do
  env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb HOME="$work" XDG_CONFIG_HOME="$work" \
    "$program" "$option" page.php >"$work/out" 2>"$work/err"
  status=$?
  first=$(head -n1 "$work/err")
  if [ "$status" != 2 ] || [ "$first" != "quillmere: unknown option: $option" ] ||
     ! grep -q '^Usage: quillmere' "$work/err" || [ -s "$work/out" ]; then
    echo "FAIL $option: exit $status"; cat "$work/out" "$work/err"; failed=1
  else
    echo "ok $option"
  fi
done
exit $failed
