#!/bin/bash
# Builds the Debian package from the build with cpack and checks what a clean machine would
# get: the dependencies declared (the Qt and PCRE2 libraries the binaries link against),
# every file of an installation under /usr, and binaries that start from the unpacked tree.
#   debian_package.sh BUILD_DIR
set -euo pipefail
build=$1
for tool in cpack dpkg-deb dpkg-shlibdeps file; do
  command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed"; exit 77; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
  echo "FAIL: $*"
  exit 1
}

cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work/out" >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log"; fail "cpack"; }
shopt -s nullglob
packages=("$work"/out/quillmere_*.deb)
[ ${#packages[@]} -eq 1 ] || { cat "$work/cpack.log"; fail "expected one quillmere_*.deb"; }
deb=${packages[0]}

[ "$(dpkg-deb -f "$deb" Package)" = quillmere ] || fail "package name"
depends=$(dpkg-deb -f "$deb" Depends)
for library in libc6 libstdc++6 libpcre2-8-0 libqt6core6 libqt6gui6 libqt6widgets6 \
               libqt6printsupport6; do
  case ", $depends," in *", $library "* | *", $library,"*) ;; *) fail "Depends lacks $library: $depends" ;; esac
done

contents=$(dpkg-deb -c "$deb")
while read -r path; do
  case $path in '' | '#'*) continue ;; esac
  case $contents in *" ./usr/$path"$'\n'* | *" ./usr/$path") ;; *) fail "not in the package: /usr/$path" ;; esac
done <"$(dirname "$0")/installed_files.txt"

dpkg-deb -x "$deb" "$work/root"
[ "$(env -u DISPLAY -u WAYLAND_DISPLAY "$work/root/usr/bin/quillmere" --version)" = "Quillmere 1.4" ] ||
  fail "the packaged quillmere does not start"
printf 'SELECT 1;\n' >"$work/probe.sql"
tokens=$("$work/root/usr/bin/quillmere-highlight" "$work/probe.sql") ||
  fail "the packaged quillmere-highlight failed"
case $tokens in '{"line":0,'*'"SELECT"'*) ;; *) fail "quillmere-highlight on a SQL line: $tokens" ;; esac
echo "ok"
