#!/bin/bash
# The session end to end, under an X server of its own: session.sh PROGRAM SCENARIO with
#   reload    a file changed by another program is reloaded, and the next save keeps it
#   recover   kill -9 after typing into a named and an untitled document; the next start
#             offers both, Recover brings them back and Ctrl+S writes the typed text
#   instance  a second `quillmere FILE` hands the file to the first and ends
#   escape    Esc on the close question keeps the document
#   sigterm   SIGTERM ends the program without questions, journals and settings written;
#             Later (Esc) on the recovery list keeps the journals
#   sighup    the same for SIGHUP (the terminal closed)
#   new-window  --new-window starts a program of its own that leaves the settings alone
set -euo pipefail
program=$1
scenario=$2
for tool in Xvfb xdotool; do
  command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed"; exit 77; }
done

work=$(mktemp -d)
xvfb_pid=""
app_pid=""
cleanup() {
  # A program ended by a signal still writes its settings and journals on the way out:
  # wait for it before the folder goes.
  if [ -n "$app_pid" ]; then
    kill -9 "$app_pid" 2>/dev/null || true
    wait "$app_pid" 2>/dev/null || true
  fi
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

export HOME=$work/home XDG_CONFIG_HOME=$work/config XDG_RUNTIME_DIR=$work/runtime
export XDG_DATA_HOME=$work/data
mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR" "$XDG_DATA_HOME"
chmod 700 "$XDG_RUNTIME_DIR"
unset QT_QPA_PLATFORM WAYLAND_DISPLAY
[ -n "${ASAN_OPTIONS:-}" ] && export ASAN_OPTIONS="$ASAN_OPTIONS:strict_string_checks=0"
export QT_QPA_PLATFORM=xcb LC_ALL=C.UTF-8
recovery=$XDG_DATA_HOME/Halvaro/Quillmere/recovery
settings=$XDG_CONFIG_HOME/Halvaro/Quillmere.conf

Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || { echo "Xvfb did not start"; cat "$work/xvfb.log"; exit 1; }
export DISPLAY=:$(head -n1 "$work/display")

# The id of the first visible window whose name matches.
find_window() {
  local found=""
  for _ in $(seq 200); do
    found=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n1 || true)
    [ -n "$found" ] && { echo "$found"; return 0; }
    sleep 0.1
  done
  echo "no window named $1" >&2
  cat "$work/app.log" >&2
  return 1
}

expect_caption() {
  local caption=""
  for _ in $(seq 100); do
    caption=$(xdotool getwindowname "$1" 2>/dev/null || true)
    [ "$caption" = "$2" ] && return 0
    sleep 0.1
  done
  echo "caption: '$caption', expected '$2'"
  return 1
}

expect_file() {
  for _ in $(seq 100); do [ "$(cat "$1")" = "$2" ] && return 0; sleep 0.1; done
  echo "$1 holds:"; od -c "$1" | head
  return 1
}

start() {
  "$program" "$@" >"$work/app.log" 2>&1 &
  app_pid=$!
}

focus() {
  xdotool windowfocus --sync "$1"
  sleep 0.3
}

file=$work/page.html
printf 'one\n' >"$file"

case "$scenario" in
  reload)
    start "$file"
    window=$(find_window '^Quillmere - ')
    focus "$window"
    # Another program rewrites the file; F5 looks at it at once, before the typing.
    printf 'two\nthree\n' >"$file"
    xdotool key F5
    xdotool type --delay 30 'X'
    xdotool key ctrl+s
    expect_file "$file" $'Xtwo\nthree'
    ;;

  recover)
    start "$file"
    window=$(find_window '^Quillmere - ')
    focus "$window"
    xdotool type --delay 30 'named '
    xdotool key ctrl+n
    expect_caption "$window" "Quillmere - Untitled"
    xdotool type --delay 30 'untitled text'
    # Both journals hold what was typed, then the program dies without a word.
    for _ in $(seq 100); do
      grep -qs 'untitled text' "$recovery"/*.journal && grep -qs 'named one' "$recovery"/*.journal &&
        break
      sleep 0.1
    done
    grep -qs 'untitled text' "$recovery"/*.journal || { echo "no journal of the untitled"; exit 1; }
    grep -qs 'named one' "$recovery"/*.journal || { echo "no journal of the named"; exit 1; }
    kill -9 "$app_pid"
    wait "$app_pid" 2>/dev/null || true
    app_pid=""
    [ "$(cat "$file")" = "one" ]
    # The list of open files was written when the file was opened, not only at the end.
    grep -q "page.html" "$settings" || { echo "open files not in the settings"; exit 1; }

    start
    dialog=$(find_window '^Recover Unsaved Documents$')
    focus "$dialog"
    xdotool key Return
    window=$(find_window '^Quillmere - ')
    # Recovered in the order they were opened: the untitled one is current.
    expect_caption "$window" "Quillmere - Untitled"
    focus "$window"
    xdotool key ctrl+alt+Left
    expect_caption "$window" "Quillmere - $file"
    xdotool key ctrl+s
    expect_file "$file" 'named one'
    # The untitled text lives on in this program's journal.
    for _ in $(seq 100); do
      [ "$(grep -ls 'untitled text' "$recovery"/*.journal | wc -l)" = 1 ] && break
      sleep 0.1
    done
    [ "$(grep -ls 'untitled text' "$recovery"/*.journal | wc -l)" = 1 ] ||
      { echo "untitled text not recovered"; ls -l "$recovery"; exit 1; }
    ;;

  instance)
    other=$work/other.css
    printf 'b {}\n' >"$other"
    start "$file"
    window=$(find_window '^Quillmere - ')
    expect_caption "$window" "Quillmere - $file"
    (cd "$work" && "$program" other.css >"$work/second.log" 2>&1)
    expect_caption "$window" "Quillmere - $other"
    kill -0 "$app_pid"
    [ "$(xdotool search --onlyvisible --name '^Quillmere - ' | wc -l)" = 1 ] ||
      { echo "more than one main window"; exit 1; }
    focus "$window"
    xdotool key ctrl+alt+Left
    expect_caption "$window" "Quillmere - $file"
    ;;

  escape)
    start "$file"
    window=$(find_window '^Quillmere - ')
    focus "$window"
    xdotool type --delay 30 'X'
    xdotool key ctrl+w
    question=$(find_window '^Information$')
    focus "$question"
    xdotool key Escape
    for _ in $(seq 100); do
      xdotool search --onlyvisible --name '^Information$' >/dev/null 2>&1 || break
      sleep 0.1
    done
    expect_caption "$window" "Quillmere - $file"
    focus "$window"
    xdotool key ctrl+s
    expect_file "$file" 'Xone'
    ;;

  sigterm | sighup)
    start "$file"
    window=$(find_window '^Quillmere - ')
    focus "$window"
    xdotool type --delay 30 'term '
    xdotool key ctrl+n
    expect_caption "$window" "Quillmere - Untitled"
    xdotool type --delay 30 'fresh'
    # Keys are taken in order: once the tab switch shows, the typing before it is in.
    xdotool key ctrl+alt+Left
    expect_caption "$window" "Quillmere - $file"
    kill "-${scenario^^}" "$app_pid"
    status=0
    wait "$app_pid" || status=$?
    app_pid=""
    [ "$status" = 0 ] || { echo "exit status $status"; cat "$work/app.log"; exit 1; }
    [ "$(cat "$file")" = "one" ]
    grep -qs 'term one' "$recovery"/*.journal || { echo "no journal of the named"; exit 1; }
    grep -qs 'fresh' "$recovery"/*.journal || { echo "no journal of the untitled"; exit 1; }
    grep -q "page.html" "$settings" || { echo "settings not written"; exit 1; }

    start
    dialog=$(find_window '^Recover Unsaved Documents$')
    focus "$dialog"
    xdotool key Escape
    window=$(find_window '^Quillmere - ')
    expect_caption "$window" "Quillmere - $file"
    focus "$window"
    xdotool key alt+f
    sleep 0.3
    xdotool key x
    for _ in $(seq 100); do kill -0 "$app_pid" 2>/dev/null || break; sleep 0.1; done
    if kill -0 "$app_pid" 2>/dev/null; then echo "the program did not end"; exit 1; fi
    app_pid=""
    [ "$(ls "$recovery"/*.journal | wc -l)" = 2 ] || { echo "Later lost journals"; exit 1; }
    ;;

  new-window)
    other=$work/other.css
    printf 'b {}\n' >"$other"
    start "$file"
    first_pid=$app_pid
    window=$(find_window '^Quillmere - ')
    for _ in $(seq 100); do [ -s "$settings" ] && break; sleep 0.1; done
    [ -s "$settings" ] || { echo "the first program wrote no settings"; exit 1; }
    "$program" --new-window "$other" >"$work/second.log" 2>&1 &
    app_pid=$!
    second=$(find_window "^Quillmere - $other\$")
    [ "$(xdotool search --onlyvisible --name '^Quillmere - ' | wc -l)" = 2 ] ||
      { echo "no second window"; exit 1; }
    expect_caption "$window" "Quillmere - $file"
    focus "$second"
    xdotool key alt+f
    sleep 0.3
    xdotool key x
    status=0
    wait "$app_pid" || status=$?
    app_pid=$first_pid
    [ "$status" = 0 ] || { echo "exit status $status"; cat "$work/second.log"; exit 1; }
    # The second program's one file would be in the list of open files, had it written them.
    if grep -q "other.css" "$settings"; then echo "the second program wrote the settings"; exit 1; fi
    kill -0 "$first_pid"
    ;;

  *)
    echo "unknown scenario $scenario"
    exit 2
    ;;
esac
echo "ok"
