#!/bin/bash
# Opening a file beside the backup a dead save left: the question comes up before the
# window, and Return (Yes, the default) puts the old text back into the file before the
# window opens on it. Real keys under its own X server; everything the program could write
# goes to a folder of this run's own.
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

# A save in place that died half way: the file cut short, its old text in the backup.
mkdir -p "$work/pages"
file="$work/pages/page.html"
backup="$work/pages/.qmbackup-AbC123-page.html"
printf '<p>half' >"$file"
printf '<p>the old text</p>\n' >"$backup"

"$program" "$file" >"$work/app.log" 2>&1 &
app_pid=$!

box=""
for _ in $(seq 200); do
  box=$(xdotool search --onlyvisible --name '^Warning$' 2>/dev/null | head -n1 || true)
  [ -n "$box" ] && break
  sleep 0.1
done
[ -n "$box" ] || { echo "no offer of the backup"; cat "$work/app.log"; exit 1; }
xdotool windowfocus --sync "$box"
xdotool key Return

for _ in $(seq 100); do [ ! -e "$backup" ] && break; sleep 0.1; done
[ ! -e "$backup" ] || { echo "the backup is still there"; exit 1; }
printf '<p>the old text</p>\n' | cmp - "$file" || { echo "not put back:"; od -c "$file"; exit 1; }

window=""
for _ in $(seq 200); do
  window=$(xdotool search --onlyvisible --name '^Quillmere - ' 2>/dev/null | head -n1 || true)
  [ -n "$window" ] && break
  sleep 0.1
done
[ -n "$window" ] || { echo "no main window"; cat "$work/app.log"; exit 1; }
caption=$(xdotool getwindowname "$window")
[ "$caption" = "Quillmere - $file" ] || { echo "caption: $caption"; exit 1; }
