#!/bin/bash
# Makes docs/screenshot.png: the main window under a private Xvfb, with the sample guest book
# page of docs/sample/ open (its style sheet in a second tab), on a first run with settings
# of its own. Builds build-release/app/quillmere as scripts/run.sh does unless a program is
# given. Needs Xvfb, xdotool, and xwd, xwdtopnm and pnmtopng (Debian: x11-apps, netpbm).
#   scripts/screenshot.sh [PROGRAM [OUTPUT.png]]
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
program=${1:-}
output=${2:-docs/screenshot.png}
for tool in Xvfb xdotool xwd xwdtopnm pnmtopng; do
  command -v "$tool" >/dev/null ||
    { echo "missing $tool: apt-get install xvfb xdotool x11-apps netpbm" >&2; exit 1; }
done
if [ -z "$program" ]; then
  scripts/deps.sh
  cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release -DQM_BUILD_TESTS=OFF \
        -DQM_BUILD_BENCH=OFF >/dev/null
  cmake --build build-release --target quillmere
  program=build-release/app/quillmere
fi
program=$(realpath "$program")
case $output in /*) ;; *) output=$root/$output ;; esac

work=$(mktemp -d)
xvfb_pid=""
app_pid=""
# The pages sit in a folder of a fixed name, since the status bar shows their path; mkdir
# without -p refuses one that is already there.
pages=/srv/quillmere-site/guestbook
mkdir -p "$(dirname "$pages")" && mkdir "$pages" || { echo "$pages is in the way: remove it first" >&2; rm -rf "$work"; exit 1; }
cleanup() {
  [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work" "$pages"; rmdir "$(dirname "$pages")" 2>/dev/null || true
}
trap cleanup EXIT

export HOME=$work/home XDG_CONFIG_HOME=$work/config XDG_RUNTIME_DIR=$work/runtime
mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
unset WAYLAND_DISPLAY
export QT_QPA_PLATFORM=xcb LC_ALL=C.UTF-8

Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || { cat "$work/xvfb.log" >&2; echo "Xvfb did not start" >&2; exit 1; }
export DISPLAY=:$(head -n1 "$work/display")

# Copies with a fixed time, so the status bar shows the same date on every run.
cp docs/sample/style.css docs/sample/guestbook.php "$pages/"
touch -d '2026-03-14 09:26' "$pages"/*
# The explorer shows the page's own folder rather than the machine's root.
mkdir -p "$XDG_CONFIG_HOME/Halvaro"
printf '[General]\nTree%%20Folder=%s\n' "$pages" >"$XDG_CONFIG_HOME/Halvaro/Quillmere.conf"
(cd "$HOME" && exec "$program" "$pages/style.css" "$pages/guestbook.php") >"$work/app.log" 2>&1 &
app_pid=$!

window=""
for _ in $(seq 200); do
  window=$(xdotool search --onlyvisible --name '^Quillmere - ' 2>/dev/null | head -n1 || true)
  [ -n "$window" ] && break
  sleep 0.1
done
[ -n "$window" ] || { cat "$work/app.log" >&2; echo "no main window" >&2; exit 1; }
# Idle highlighting and the first paints settle.
sleep 1.5

mkdir -p "$(dirname "$output")"
xwd -silent -id "$window" >"$work/window.xwd"
xwdtopnm "$work/window.xwd" 2>/dev/null | pnmtopng >"$output.tmp" 2>/dev/null
mv "$output.tmp" "$output"
echo "$output: $(xdotool getwindowname "$window")"
