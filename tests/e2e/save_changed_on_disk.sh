#!/bin/bash
# Saving over a file that another program changed since it was opened: the question comes
# up, Escape (No) writes nothing and keeps the document modified, Return (Yes, the default)
# writes it. Real keys under its own X server; everything the program could write goes to
# a folder of this run's own.
set -euo pipefail
program=$1
for tool in Xvfb xdotool; do
  command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed"; exit 77; }
done

work=$(mktemp -d)
xvfb_pid=""
app_pid=""
cleanup() {
  # The program ends (it writes its settings on SIGTERM) before its folder goes.
  [ -n "$app_pid" ] && { kill "$app_pid" 2>/dev/null; wait "$app_pid" 2>/dev/null; } || true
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
xdotool type --delay 30 'mine'
# Another program rewrites the file meanwhile.
printf 'theirs\n' >"$file"

question() {  # waits for the question box and gives it the keyboard
  local box=""
  for _ in $(seq 100); do
    box=$(xdotool search --onlyvisible --name '^Warning$' 2>/dev/null | head -n1 || true)
    [ -n "$box" ] && break
    sleep 0.1
  done
  [ -n "$box" ] || { echo "no question about the change on disk"; cat "$work/app.log"; exit 1; }
  xdotool windowfocus --sync "$box"
}

xdotool key ctrl+s
question
xdotool key Escape
for _ in $(seq 100); do
  [ -z "$(xdotool search --onlyvisible --name '^Warning$' 2>/dev/null)" ] && break
  sleep 0.1
done
printf 'theirs\n' | cmp - "$file" || { echo "No wrote the file"; exit 1; }

# Still modified: Ctrl+S asks again, and Yes writes.
xdotool windowfocus --sync "$window"
xdotool key ctrl+s
question
xdotool key Return
expected="$work/expected"
printf 'mine<p>one</p>\n<p>two</p>\n' >"$expected"
for _ in $(seq 100); do cmp -s "$file" "$expected" && break; sleep 0.1; done
cmp "$file" "$expected" || { echo "saved file differs:"; od -c "$file" | head; exit 1; }
