#!/bin/bash
# Starts quillmere with two files, makes the first one the active tab, closes the window
# with its close button (the message a window manager sends), starts it again with no
# arguments, and finds both files reopened in their order with the same tab active.
# Everything the program could write goes to a folder of this run's own.
set -euo pipefail
program=$1
window_close=$2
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
# Under the sanitizers: libxkbcommon-x11 strndup()s counted, unterminated names, which is
# sound C but trips the strict string checks; those stay on for every other test.
[ -n "${ASAN_OPTIONS:-}" ] && export ASAN_OPTIONS="$ASAN_OPTIONS:strict_string_checks=0"
export QT_QPA_PLATFORM=xcb LC_ALL=C.UTF-8

Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || { echo "Xvfb did not start"; cat "$work/xvfb.log"; exit 1; }
export DISPLAY=:$(head -n1 "$work/display")

mkdir -p "$work/site pages"
first="$work/site pages/index.html"
second="$work/site pages/style.css"
printf '<p>first</p>\n' >"$first"
printf 'p { color: red }\n' >"$second"

main_window() {
  local found=""
  for _ in $(seq 200); do
    found=$(xdotool search --onlyvisible --name '^Quillmere - ' 2>/dev/null | head -n1 || true)
    [ -n "$found" ] && break
    sleep 0.1
  done
  [ -n "$found" ] || { echo "no main window" >&2; cat "$work/app.log" >&2; return 1; }
  echo "$found"
}

# Waits until the window's caption is the expected one.
expect_caption() {
  local window=$1 want=$2 caption=""
  for _ in $(seq 100); do
    caption=$(xdotool getwindowname "$window")
    [ "$caption" = "$want" ] && return 0
    sleep 0.1
  done
  echo "caption: '$caption', expected '$want'"
  return 1
}

# Waits for the program to end by itself and checks its exit status.
expect_exit() {
  for _ in $(seq 100); do kill -0 "$app_pid" 2>/dev/null || break; sleep 0.1; done
  if kill -0 "$app_pid" 2>/dev/null; then echo "the program did not end"; return 1; fi
  local status=0
  wait "$app_pid" || status=$?
  app_pid=""
  [ "$status" = 0 ] || { echo "exit status $status"; cat "$work/app.log"; return 1; }
}

"$program" "$first" "$second" >"$work/app.log" 2>&1 &
app_pid=$!
window=$(main_window)
expect_caption "$window" "Quillmere - $second"
xdotool windowfocus --sync "$window"
sleep 0.3
# View > Previous File: the first file becomes the active tab.
xdotool key ctrl+alt+Left
expect_caption "$window" "Quillmere - $first"
"$window_close" "$window"
expect_exit
settings="$XDG_CONFIG_HOME/Halvaro/Quillmere.conf"
[ -s "$settings" ] || { echo "no settings written at $settings"; exit 1; }

"$program" >"$work/app.log" 2>&1 &
app_pid=$!
window=$(main_window)
expect_caption "$window" "Quillmere - $first"
xdotool windowfocus --sync "$window"
sleep 0.3
# Exactly two tabs, in their order: Next goes to the second and no further; Previous goes
# back to the first and no further.
xdotool key ctrl+alt+Right
expect_caption "$window" "Quillmere - $second"
xdotool key ctrl+alt+Right
sleep 0.3
expect_caption "$window" "Quillmere - $second"
xdotool key ctrl+alt+Left
expect_caption "$window" "Quillmere - $first"
xdotool key ctrl+alt+Left
sleep 0.3
expect_caption "$window" "Quillmere - $first"
"$window_close" "$window"
expect_exit
echo "ok"
