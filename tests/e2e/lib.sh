# Shared set-up of the end-to-end scripts, sourced by each of them: a folder of the run's own
# for everything the program could write (HOME, XDG_CONFIG_HOME, XDG_RUNTIME_DIR), a private
# X server on a display number of its own choosing, and waits on conditions instead of fixed
# sleeps. Every wait polls with a generous cap, so a slow machine (or a sanitizer build)
# only takes longer.
#
#   source "$(dirname "$0")/lib.sh"
#   e2e_require Xvfb xdotool      # exits 77 (a reported skip) when a tool is missing
#   e2e_setup                     # $work, cleanup trap, private HOME and XDG folders
#   e2e_start_xvfb                # DISPLAY of a private server
#   e2e_start "$program" ARGS...  # $app_pid; output in $work/app.log

# Tenths of a second a wait goes on before it gives up.
E2E_WAIT_TENTHS=${E2E_WAIT_TENTHS:-300}

e2e_require() {
  local tool
  for tool in "$@"; do
    command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed"; exit 77; }
  done
}

e2e_cleanup() {
  # A program ended by a signal still writes its settings and journals on the way out:
  # wait for it before the folder goes.
  if [ -n "${app_pid:-}" ]; then
    kill "$app_pid" 2>/dev/null || true
    wait "$app_pid" 2>/dev/null || true
  fi
  [ -n "${xvfb_pid:-}" ] && kill "$xvfb_pid" 2>/dev/null || true
  [ -n "${work:-}" ] && rm -rf "$work"
}

e2e_setup() {
  work=$(mktemp -d)
  xvfb_pid=""
  app_pid=""
  trap e2e_cleanup EXIT
  export HOME=$work/home XDG_CONFIG_HOME=$work/config XDG_RUNTIME_DIR=$work/runtime
  mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR"
  chmod 700 "$XDG_RUNTIME_DIR"
  unset QT_QPA_PLATFORM WAYLAND_DISPLAY
  # Under the sanitizers: libxkbcommon-x11 strndup()s counted, unterminated names, which is
  # sound C but trips the strict string checks; those stay on for every other test.
  [ -n "${ASAN_OPTIONS:-}" ] && export ASAN_OPTIONS="$ASAN_OPTIONS:strict_string_checks=0"
  export QT_QPA_PLATFORM=xcb LC_ALL=C.UTF-8
}

e2e_start_xvfb() {
  # -noreset: a server resets when its last client leaves (an xdotool call, say), and a client
  # that connects during the reset is refused; on a busy machine that window is wide.
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$work/display" 2>"$work/xvfb.log" &
  xvfb_pid=$!
  e2e_until '[ -s "$work/display" ]' || { echo "Xvfb did not start"; cat "$work/xvfb.log"; exit 1; }
  export DISPLAY=:$(head -n1 "$work/display")
}

# Starts the program in the background; its output goes to $work/app.log.
e2e_start() {
  "$@" >"$work/app.log" 2>&1 &
  app_pid=$!
}

# Polls a shell condition until it holds; false when the cap passes first.
e2e_until() {
  local i
  for ((i = 0; i < E2E_WAIT_TENTHS; ++i)); do
    eval "$1" && return 0
    sleep 0.1
  done
  eval "$1"
}

# The first visible window whose caption matches, waited for; empty when none comes (or the
# program ended before showing one).
e2e_window() {
  local found="" i
  for ((i = 0; i < E2E_WAIT_TENTHS; ++i)); do
    found=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n1 || true)
    [ -n "$found" ] && break
    [ -n "${app_pid:-}" ] && ! kill -0 "$app_pid" 2>/dev/null && break
    sleep 0.1
  done
  echo "$found"
}

# The main window, or a failure with the program's output.
e2e_main_window() {
  local found
  found=$(e2e_window '^Quillmere - ')
  [ -n "$found" ] || { echo "no main window" >&2; cat "$work/app.log" >&2; return 1; }
  echo "$found"
}

# Waits until no visible window's caption matches.
e2e_gone() {
  e2e_until "! xdotool search --onlyvisible --name '$1' >/dev/null 2>&1"
}

# Waits until the window's caption is the expected one.
e2e_expect_caption() {
  local window=$1 want=$2
  e2e_until '[ "$(xdotool getwindowname "$window")" = "$want" ]' && return 0
  echo "caption: '$(xdotool getwindowname "$window")', expected '$want'"
  return 1
}

# Gives the window the keyboard focus and waits until the server says it has it, so that
# the keys that follow go to it.
e2e_focus() {
  local window=$1
  xdotool windowfocus --sync "$window"
  e2e_until '[ "$(xdotool getwindowfocus 2>/dev/null)" = "$window" ]' ||
    { echo "window $window did not get the focus"; return 1; }
}

# The number of visible windows of the program (menus and dialogs included).
e2e_window_count() {
  xdotool search --onlyvisible --pid "$app_pid" 2>/dev/null | wc -l
}

# Opens a menu of the main window with its Alt key and waits until the menu is shown.
e2e_open_menu() {
  local before
  before=$(e2e_window_count)
  xdotool key "$1"
  e2e_until '[ "$(e2e_window_count)" -gt "$before" ]' || { echo "$1 showed no menu"; return 1; }
}

# Proves every key sent to the main window before it has been handled: keys are handled in
# order, so once Ctrl+F's Find dialog is up, the earlier ones are done. The dialog is closed
# again and the focus given back.
e2e_keys_handled() {
  local window=$1 find
  xdotool key ctrl+f
  find=$(e2e_window '^Find$')
  [ -n "$find" ] || { echo "Ctrl+F showed no Find dialog"; return 1; }
  e2e_focus "$find"
  xdotool key Escape
  e2e_gone '^Find$' || { echo "Esc left the Find dialog open"; return 1; }
  e2e_focus "$window"
}

# Waits for the program to end by itself and checks its exit status.
e2e_expect_exit() {
  e2e_until '! kill -0 "$app_pid" 2>/dev/null' || { echo "the program did not end"; return 1; }
  local status=0
  wait "$app_pid" || status=$?
  app_pid=""
  [ "$status" = 0 ] || { echo "exit status $status"; cat "$work/app.log"; return 1; }
}
