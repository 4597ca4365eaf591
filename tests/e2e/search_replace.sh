#!/bin/bash
# Find and Replace with real keys under an X server of this run's own: Esc closes the Find
# dialog when it is released, not when it is pressed; Enter in the Replace dialog asks the
# question, Yes to All replaces every occurrence; a search that meets nothing warns; the
# saved file holds the replacements byte for byte.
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

file="$work/words.txt"
printf 'one two\ntwo three\ntwo\n' >"$file"

"$program" "$file" >"$work/app.log" 2>&1 &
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

window=$(window_named '^Quillmere - ')
[ -n "$window" ] || { echo "no main window"; cat "$work/app.log"; exit 1; }
xdotool windowfocus --sync "$window"
sleep 0.3

xdotool key ctrl+f
find=$(window_named '^Find$')
[ -n "$find" ] || { echo "Ctrl+F showed no Find dialog"; exit 1; }
xdotool windowfocus --sync "$find"
xdotool keydown Escape
sleep 0.5
xdotool search --onlyvisible --name '^Find$' >/dev/null || { echo "Esc closed on press"; exit 1; }
xdotool keyup Escape
gone '^Find$' || { echo "releasing Esc left the Find dialog open"; exit 1; }

xdotool windowfocus --sync "$window"
xdotool key ctrl+r
replace=$(window_named '^Replace$')
[ -n "$replace" ] || { echo "Ctrl+R showed no Replace dialog"; exit 1; }
xdotool windowfocus --sync "$replace"
xdotool type --delay 30 'two'
xdotool key Tab
xdotool type --delay 30 '2'
xdotool key Return
confirm=$(window_named '^Confirm$')
[ -n "$confirm" ] || { echo "no question before the replacement"; exit 1; }
xdotool windowfocus --sync "$confirm"
xdotool key alt+a
gone '^Confirm$' || { echo "the question stayed"; exit 1; }

xdotool windowfocus --sync "$window"
xdotool key ctrl+s
expected="$work/expected"
printf 'one 2\n2 three\n2\n' >"$expected"
for _ in $(seq 100); do cmp -s "$file" "$expected" && break; sleep 0.1; done
cmp "$file" "$expected" || { echo "saved file differs:"; od -c "$file" | head; exit 1; }

xdotool key ctrl+f
find=$(window_named '^Find$')
[ -n "$find" ] || { echo "no Find dialog the second time"; exit 1; }
xdotool windowfocus --sync "$find"
xdotool type --delay 30 'two'
xdotool key Return
warning=$(window_named '^Warning$')
[ -n "$warning" ] || { echo "no warning for a text that is gone"; exit 1; }
xdotool windowfocus --sync "$warning"
xdotool key Return
gone '^Warning$' || { echo "the warning stayed"; exit 1; }

xdotool windowfocus --sync "$window"
xdotool key alt+f
sleep 0.3
xdotool key x
for _ in $(seq 100); do kill -0 "$app_pid" 2>/dev/null || break; sleep 0.1; done
if kill -0 "$app_pid" 2>/dev/null; then echo "the program did not end"; exit 1; fi
status=0
wait "$app_pid" || status=$?
app_pid=""
[ "$status" = 0 ] || { echo "exit status $status"; cat "$work/app.log"; exit 1; }
cmp "$file" "$expected"
echo "ok"
