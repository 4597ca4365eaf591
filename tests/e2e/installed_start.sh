#!/bin/bash
# Installs the build into a prefix of its own and checks what a desktop reads from there:
# every file in place, a desktop entry that is valid without a hint, names the installed
# program and icon and offers the editor for each extension its Open dialog lists, under
# types that shared-mime-info (or the installed quillmere.xml) defines; the prefix's MIME
# and desktop databases refreshed by the install; AppStream metadata that validates
# pedantically and lists the same types and binaries; man pages that format cleanly,
# binaries that need nothing from the build tree. Then starts the installed
# quillmere under its own X server and checks that its window appears with the icon and
# the window class the desktop entry names, and that File > Exit ends it cleanly.
#   installed_start.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build=$1
source=$2
source "$(dirname "$0")/lib.sh"
e2e_require Xvfb xdotool xprop desktop-file-validate update-desktop-database \
  update-mime-database appstreamcli gio readelf groff
globs=/usr/share/mime/globs2
[ -r "$globs" ] || { echo "skipped: no $globs (shared-mime-info)"; exit 77; }

e2e_setup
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

# The desktop entry: not even a hint (one main category).
entry=$prefix/share/applications/quillmere.desktop
desktop-file-validate "$entry" >"$work/validate.log" 2>&1 ||
  { cat "$work/validate.log"; fail "desktop-file-validate"; }
[ -s "$work/validate.log" ] && { cat "$work/validate.log"; fail "desktop-file-validate has hints"; }
key() { sed -n "s/^$1=//p" "$entry"; }
exec_line=$(key Exec)
[ -x "$prefix/bin/${exec_line%% *}" ] || fail "Exec names no installed program: $exec_line"
[ -s "$prefix/share/icons/hicolor/48x48/apps/$(key Icon).png" ] || fail "Icon names no installed icon"
# An extension the Open dialog offers should bring up the editor in "Open With": one of the
# text or application types the system gives it must be in the entry. Extensions that no
# such type claims (or only an audio format does) cannot be offered through a type.
mime_types=";$(key MimeType)"
case $mime_types in *";text/plain;"*) fail "the desktop entry claims every text file (text/plain)" ;; esac
# The install refreshed the prefix's databases: the types and globs of quillmere.xml are in
# its MIME database, and its desktop database offers the editor for every claimed type.
prefix_globs=$prefix/share/mime/globs2
[ -s "$prefix_globs" ] || fail "the install did not run update-mime-database"
[ -s "$prefix/share/applications/mimeinfo.cache" ] || fail "the install did not run update-desktop-database"
known=$(cat /usr/share/mime/types "$prefix/share/mime/types"; cut -d' ' -f1 /usr/share/mime/aliases)
for type in $(echo "$mime_types" | tr ';' ' '); do
  grep -qxF "$type" <<<"$known" || fail "the desktop entry claims $type, which shared-mime-info does not know"
  grep -q "^$type=.*quillmere\.desktop;" "$prefix/share/applications/mimeinfo.cache" ||
    fail "mimeinfo.cache does not offer quillmere.desktop for $type"
done
# The highlighters' own extensions: the Text filter's (.txt, .ini ...) are edited as plain
# text, which the entry does not claim.
extensions=$(grep -v '"|Text (' "$source/app/Highlighters.cpp" | grep -o '\*\.[A-Za-z0-9]\+' |
             cut -c3- | sort -u)
[ -n "$extensions" ] || fail "no extensions found in app/Highlighters.cpp"
missing=()
for ext in $extensions; do
  all_types=$(grep -ih ":\*\.$ext$" "$globs" "$prefix_globs" | cut -d: -f2 | sort -u || true)
  types=$(grep -E '^(text|application)/' <<<"$all_types" || true)
  # Only an extension that shared-mime-info gives to something else altogether (.stm,
  # Scream Tracker music) goes without a type of ours.
  if [ -z "$types" ]; then
    [ -n "$all_types" ] || missing+=(".$ext (no type at all)")
    continue
  fi
  offered=0
  for type in $types; do
    case $mime_types in *";$type;"*) offered=1 ;; esac
  done
  [ "$offered" = 1 ] || missing+=(".$ext ($(echo $types))")
done
[ ${#missing[@]} -eq 0 ] || fail "the desktop entry offers no type of: ${missing[*]}"

# As a desktop asks it (GLib, which also wants the program on PATH): the type of a file of
# each such extension, and of a page without one that starts with a server-side include,
# and the programs offered for it.
probe=$work/probe
mkdir -p "$probe" "$work/no-data-home"
printf '<!--#include virtual="/header.html" -->\n<p>x</p>\n' >"$probe/page"
for ext in $extensions; do printf 'x\n' >"$probe/x.$ext"; done
desktop() {
  PATH=$prefix/bin:$PATH XDG_DATA_DIRS=$prefix/share:/usr/share XDG_DATA_HOME=$work/no-data-home "$@"
}
[ "$(desktop gio info -a standard::content-type "$probe/page" | sed -n 's/.*content-type: //p')" = \
  text/x-server-parsed-html ] || fail "a page starting with <!--#include is not server-parsed HTML"
offered=()
for file in "$probe"/*; do
  type=$(desktop gio info -a standard::content-type "$file" | sed -n 's/.*content-type: //p')
  case $type in audio/*) continue ;; esac
  programs=$(desktop gio mime "$type" 2>&1 || true)
  grep -q '^[[:space:]]*quillmere\.desktop$' <<<"$programs" || offered+=("$(basename "$file") ($type)")
done
[ ${#offered[@]} -eq 0 ] || fail "Open With does not offer the editor for: ${offered[*]}"

# AppStream: valid with every pedantic hint shown. The one hint allowed is that the id's
# domain is no registered one, while the maker's domain stands in as halvaro.example.
metainfo=$(ls "$prefix"/share/metainfo/*.metainfo.xml)
id=$(sed -n 's:.*<id>\(.*\)</id>.*:\1:p' "$metainfo")
[ "$(basename "$metainfo")" = "$id.metainfo.xml" ] || fail "$metainfo is not named after its id $id"
appstreamcli validate --pedantic --no-net "$metainfo" >"$work/appstream.log" 2>&1 ||
  { cat "$work/appstream.log"; fail "appstreamcli validate"; }
issues=$(grep -E '^[EWIP]: ' "$work/appstream.log" || true)
case $id in example.*) issues=$(grep -v ": cid-maybe-not-rdns $id$" <<<"$issues" || true) ;; esac
[ -z "$issues" ] || { cat "$work/appstream.log"; fail "appstreamcli: $issues"; }
launchable=$(sed -n 's:.*<launchable type="desktop-id">\(.*\)</launchable>.*:\1:p' "$metainfo")
[ -s "$prefix/share/applications/$launchable" ] || fail "AppStream launches $launchable, which is not installed"
media=$(sed -n 's:.*<mediatype>\(.*\)</mediatype>.*:\1:p' "$metainfo" | sort)
[ "$media" = "$(echo "$mime_types" | tr ';' '\n' | sed '/^$/d' | sort)" ] ||
  fail "AppStream media types differ from the desktop entry's: $media"
for binary in $(sed -n 's:.*<binary>\(.*\)</binary>.*:\1:p' "$metainfo"); do
  [ -x "$prefix/bin/$binary" ] || fail "AppStream provides $binary, which is not installed"
done

# Man pages: formatted with every warning on, nothing may be said.
for page in "$prefix"/share/man/man1/*.1.gz; do
  warnings=$(zcat "$page" | groff -man -Tutf8 -ww -z 2>&1 || true)
  [ -z "$warnings" ] || fail "$(basename "$page"): $warnings"
done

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
e2e_start_xvfb

page=$work/index.php
printf '<html>\n<?php echo "hello"; ?>\n</html>\n' >"$page"
# After "--" a name is a file even where Qt would take it for one of its own options.
printf 'named like an option\n' >"$HOME/-reverse"
# From another folder, so that nothing can be found through the working directory.
(cd "$HOME" && exec "$prefix/bin/quillmere" "$page" -- -reverse) >"$work/app.log" 2>&1 &
app_pid=$!

window=$(e2e_main_window) || fail "no main window"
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

e2e_focus "$window"
e2e_open_menu alt+f
xdotool key x
e2e_expect_exit || fail "File > Exit did not end the program cleanly"
echo "ok"
