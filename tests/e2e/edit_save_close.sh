#!/bin/bash
# Starts quillmere on a file under its own X server, types into it, saves with Ctrl+S,
# closes the tab with Ctrl+W, leaves with File > Exit, and compares the file byte for byte.
# Everything the program could write goes to a folder of this run's own.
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
# Under the sanitizers: libxkbcommon-x11 strndup()s counted, unterminated names, which is
# sound C but trips the strict string checks; those stay on for every other test.
[ -n "${ASAN_OPTIONS:-}" ] && export ASAN_OPTIONS="$ASAN_OPTIONS:strict_string_checks=0"
export QT_QPA_PLATFORM=xcb LC_ALL=C.UTF-8

# A display number of the server's own choosing.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || { echo "Xvfb did not start"; cat "$work/xvfb.log"; exit 1; }
export DISPLAY=:$(head -n1 "$work/display")

# A file with LF breaks and a blank in its name, in a folder with a blank too.
mkdir -p "$work/my pages"
file="$work/my pages/index page.html"
printf '<p>one</p>\n<p>two</p>\n' >"$file"

"$program" "$file" >"$work/app.log" 2>&1 &
app_pid=$!

window=""
for _ in $(seq 200); do
  window=$(xdotool search --onlyvisible --name '^Quillmere - ' 2>/dev/null | head -n1 || true)
  [ -n "$window" ] && break
  sleep 0.1
done
[ -n "$window" ] || { echo "no main window"; cat "$work/app.log"; exit 1; }
caption=$(xdotool getwindowname "$window")
[ "$caption" = "Quillmere - $file" ] || { echo "caption: $caption"; exit 1; }

xdotool windowfocus --sync "$window"
sleep 0.3
xdotool type --delay 30 '<h1>Hello</h1>'
xdotool key Return
xdotool key ctrl+s

expected="$work/expected"
printf '<h1>Hello</h1>\n<p>one</p>\n<p>two</p>\n' >"$expected"
for _ in $(seq 100); do cmp -s "$file" "$expected" && break; sleep 0.1; done
cmp "$file" "$expected" || { echo "saved file differs:"; od -c "$file" | head; exit 1; }

# Closing the only tab leaves a new untitled one.
xdotool key ctrl+w
for _ in $(seq 100); do
  [ "$(xdotool getwindowname "$window")" = "Quillmere - Untitled" ] && break
  sleep 0.1
done
caption=$(xdotool getwindowname "$window")
[ "$caption" = "Quillmere - Untitled" ] || { echo "caption after Ctrl+W: $caption"; exit 1; }

# File > Exit: nothing is modified, so the program ends on its own.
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
