#!/bin/bash
# Find in Files with real keys: Ctrl+Shift+F asks, Enter searches a folder (a binary file
# and a .git folder in it are passed over), the first result has the focus, Enter opens it
# with the match selected, so typing replaces the match in the right line; F4 steps on to the
# next result in another file.
set -euo pipefail
program=$1
for tool in Xvfb xdotool; do
  command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed"; exit 77; }
done

work=$(mktemp -d)
xvfb_pid=""
app_pid=""
cleanup() {
  [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

export HOME=$work/home XDG_CONFIG_HOME=$work/config XDG_RUNTIME_DIR=$work/runtime
mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
unset QT_QPA_PLATFORM WAYLAND_DISPLAY
[ -n "${ASAN_OPTIONS:-}" ] && export ASAN_OPTIONS="$ASAN_OPTIONS:strict_string_checks=0"
export QT_QPA_PLATFORM=xcb LC_ALL=C.UTF-8

Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || { echo "Xvfb did not start"; cat "$work/xvfb.log"; exit 1; }
export DISPLAY=:$(head -n1 "$work/display")

tree="$work/site"
mkdir -p "$tree/js" "$tree/.git"
printf 'first line\nsecond line\nvar needle = 1;\n' >"$tree/a.txt"
printf '// top\nfunction f() {\n  return 0;\n}\nlet x = needle;\n' >"$tree/js/b.js"
printf 'needle\0binary\n' >"$tree/bin.dat"
printf 'needle\n' >"$tree/.git/HEAD"

cd "$work"
"$program" >"$work/app.log" 2>&1 &
app_pid=$!

# The first visible window whose caption matches, waited for; empty when none comes.
window_named() {
  local found=""
  for _ in $(seq 100); do
    found=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n1 || true)
    [ -n "$found" ] && break
    sleep 0.1
  done
  echo "$found"
}
gone() {
  for _ in $(seq 100); do
    xdotool search --onlyvisible --name "$1" >/dev/null 2>&1 || return 0
    sleep 0.1
  done
  return 1
}
# Waits for a file to hold the expected bytes.
holds() {
  for _ in $(seq 100); do cmp -s "$1" "$2" && return 0; sleep 0.1; done
  echo "$1 differs:"; od -c "$1" | head; return 1
}

window=$(window_named '^Quillmere - ')
[ -n "$window" ] || { echo "no main window"; cat "$work/app.log"; exit 1; }
xdotool windowfocus --sync "$window"

xdotool key ctrl+shift+f
dialog=$(window_named '^Find in Files$')
[ -n "$dialog" ] || { echo "Ctrl+Shift+F showed no dialog"; exit 1; }
xdotool windowfocus --sync "$dialog"
xdotool type --delay 20 'needle'
# Past the replacement text to the folder.
xdotool key Tab Tab ctrl+a
xdotool type --delay 5 "$tree"
xdotool key Return
gone '^Find in Files$' || { echo "Enter left the dialog open"; exit 1; }

# Enter on the first result (a.txt sorts before js/ in the walk) opens it with the match
# selected; typing replaces it.
# A Return that comes before the first result is there does nothing; only then, after a
# generous wait for the caption, is it pressed again.
xdotool windowfocus --sync "$window"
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
holds "$tree/a.txt" "$work/expected.a"

# F4 goes on to the next result: the other file, its fifth line.
xdotool key F4
opened=$(window_named "^Quillmere - .*b.js\$")
[ -n "$opened" ] || { echo "F4 opened no second result"; exit 1; }
xdotool type --delay 20 'pin'
xdotool key ctrl+s
printf '// top\nfunction f() {\n  return 0;\n}\nlet x = pin;\n' >"$work/expected.b"
holds "$tree/js/b.js" "$work/expected.b"

xdotool key alt+f
sleep 0.3
xdotool key x
for _ in $(seq 100); do kill -0 "$app_pid" 2>/dev/null || break; sleep 0.1; done
if kill -0 "$app_pid" 2>/dev/null; then echo "the program did not end"; exit 1; fi
status=0
wait "$app_pid" || status=$?
app_pid=""
[ "$status" = 0 ] || { echo "exit status $status"; cat "$work/app.log"; exit 1; }
echo "ok"
