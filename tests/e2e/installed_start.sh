#!/bin/bash
# Installs the build into a prefix of its own and checks what a desktop reads from there:
# every file in place, a desktop entry that is valid, names the installed program and icon
# and offers the editor for each extension its Open dialog lists, man pages that format
# cleanly, binaries that need nothing from the build tree. Then starts the installed
# quillmere under its own X server and checks that its window appears with the icon and
# the window class the desktop entry names, and that File > Exit ends it cleanly.
#   installed_start.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build=$1
source=$2
for tool in Xvfb xdotool xprop desktop-file-validate readelf; do
  command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed"; exit 77; }
done
globs=/usr/share/mime/globs2
[ -r "$globs" ] || { echo "skipped: no $globs (shared-mime-info)"; exit 77; }

work=$(mktemp -d)
xvfb_pid=""
app_pid=""
cleanup() {
  [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "FAIL: $*"
  exit 1
}

prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" >"$work/install.log" ||
  { cat "$work/install.log"; fail "cmake --install"; }

while read -r path; do
  case $path in '' | '#'*) continue ;; esac
  [ -s "$prefix/$path" ] || fail "not installed: $path"
done <"$(dirname "$0")/installed_files.txt"

# The desktop entry.
entry=$prefix/share/applications/quillmere.desktop
desktop-file-validate "$entry" >"$work/validate.log" 2>&1 ||
  { cat "$work/validate.log"; fail "desktop-file-validate"; }
key() { sed -n "s/^$1=//p" "$entry"; }
exec_line=$(key Exec)
[ -x "$prefix/bin/${exec_line%% *}" ] || fail "Exec names no installed program: $exec_line"
[ -s "$prefix/share/icons/hicolor/48x48/apps/$(key Icon).png" ] || fail "Icon names no installed icon"
# An extension the Open dialog offers should bring up the editor in "Open With": one of the
# text or application types the system gives it must be in the entry. Extensions that no
# such type claims (or only an audio format does) cannot be offered through a type.
mime_types=";$(key MimeType)"
extensions=$(grep -o '\*\.[A-Za-z0-9]\+' "$source/app/Highlighters.cpp" | cut -c3- | sort -u)
[ -n "$extensions" ] || fail "no extensions found in app/Highlighters.cpp"
missing=()
for ext in $extensions; do
  # Qt Linguist's translations share ".ts" with TypeScript; the editor does not read them.
  types=$(grep -i ":\*\.$ext$" "$globs" | cut -d: -f2 | grep -E '^(text|application)/' |
    grep -vx 'text/vnd.trolltech.linguist' | sort -u || true)
  [ -z "$types" ] && continue
  offered=0
  for type in $types; do
    case $mime_types in *";$type;"*) offered=1 ;; esac
  done
  [ "$offered" = 1 ] || missing+=(".$ext ($(echo $types))")
done
[ ${#missing[@]} -eq 0 ] || fail "the desktop entry offers no type of: ${missing[*]}"

# Man pages: formatted with every warning on, nothing may be said.
if command -v groff >/dev/null; then
  for page in "$prefix"/share/man/man1/*.1.gz; do
    warnings=$(zcat "$page" | groff -man -Tutf8 -ww -z 2>&1 || true)
    [ -z "$warnings" ] || fail "$(basename "$page"): $warnings"
  done
fi

# The binaries run from the prefix on their own: no path into the build tree, every
# library found.
for program in quillmere quillmere-highlight; do
  binary=$prefix/bin/$program
  paths=$(readelf -d "$binary" | grep -E 'R(UN)?PATH' || true)
  case $paths in *"$build"*) fail "$program looks for libraries in the build tree: $paths" ;; esac
  libraries=$(ldd "$binary")
  case $libraries in *"not found"*) fail "$program misses a library: $libraries" ;; esac
done
[ "$("$prefix/bin/quillmere" --version)" = "Quillmere 1.4" ] || fail "quillmere --version"
printf '<?php echo 1; ?>\n' >"$work/probe.php"
tokens=$("$prefix/bin/quillmere-highlight" "$work/probe.php") || fail "quillmere-highlight failed"
case $tokens in '{"line":0,'*'"php"'*) ;; *) fail "quillmere-highlight on a PHP line: $tokens" ;; esac

# The installed program on a display of its own, with settings kept in this run's folders.
export HOME=$work/home XDG_CONFIG_HOME=$work/config XDG_RUNTIME_DIR=$work/runtime
mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
unset WAYLAND_DISPLAY
# Under the sanitizers: libxkbcommon-x11 strndup()s counted, unterminated names, which is
# sound C but trips the strict string checks.
[ -n "${ASAN_OPTIONS:-}" ] && export ASAN_OPTIONS="$ASAN_OPTIONS:strict_string_checks=0"
export QT_QPA_PLATFORM=xcb LC_ALL=C.UTF-8

Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || { cat "$work/xvfb.log"; fail "Xvfb did not start"; }
export DISPLAY=:$(head -n1 "$work/display")

page=$work/index.php
printf '<html>\n<?php echo "hello"; ?>\n</html>\n' >"$page"
# After "--" a name is a file even where Qt would take it for one of its own options.
printf 'named like an option\n' >"$HOME/-reverse"
# From another folder, so that nothing can be found through the working directory.
(cd "$HOME" && exec "$prefix/bin/quillmere" "$page" -- -reverse) >"$work/app.log" 2>&1 &
app_pid=$!

window=""
for _ in $(seq 200); do
  window=$(xdotool search --onlyvisible --name '^Quillmere - ' 2>/dev/null | head -n1 || true)
  [ -n "$window" ] && break
  kill -0 "$app_pid" 2>/dev/null || break
  sleep 0.1
done
[ -n "$window" ] || { cat "$work/app.log"; fail "no main window"; }
caption=$(xdotool getwindowname "$window")
# The file named last is the one in front.
[ "$caption" = "Quillmere - $HOME/-reverse" ] || fail "caption: $caption"

# The window carries the product icon, 16 pixels and up, for the task bar and switcher.
icon=$(xprop -id "$window" _NET_WM_ICON)
case $icon in *"Icon (16 x 16)"*) ;; *) fail "the window has no icon: $icon" ;; esac
# The desktop matches the window to its entry by the window class.
wm_class=$(xprop -id "$window" WM_CLASS)
case $wm_class in
  *"\"$(key StartupWMClass)\""*) ;;
  *) fail "window class $wm_class does not match StartupWMClass=$(key StartupWMClass)" ;;
esac

xdotool windowfocus --sync "$window"
sleep 0.3
xdotool key alt+f
sleep 0.3
xdotool key x
for _ in $(seq 100); do kill -0 "$app_pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$app_pid" 2>/dev/null && fail "File > Exit did not end the program"
status=0
wait "$app_pid" || status=$?
app_pid=""
[ "$status" = 0 ] || { cat "$work/app.log"; fail "exit status $status"; }
echo "ok"
