#!/bin/bash
# Builds the Debian package from the build with cpack and checks what a clean machine would
# get: the dependencies declared (the Qt and PCRE2 libraries the binaries link against),
# every file of an installation under /usr, binaries that start from the unpacked tree and
# are hardened as a distribution builds them, and a package that lintian, every tag shown,
# has nothing to say about (its overrides name each exception and why).
#   debian_package.sh BUILD_DIR release|unoptimised
# An unoptimised or sanitizer build has no fortified calls (and no split "Comment" string
# for the override to match): what that leaves lintian to say about its package is expected.
set -euo pipefail
build=$1
kind=$2
for tool in cpack dpkg-deb dpkg-shlibdeps file lintian readelf; do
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
[ "$(dpkg-deb -f "$deb" Version)" = "$(zcat "$work/root/usr/share/doc/quillmere/changelog.gz" |
                                         sed -n '1s/^quillmere (\(.*\)) .*/\1/p')" ] ||
  fail "the changelog's first entry is not for version $(dpkg-deb -f "$deb" Version)"
grep -q '^License: Expat$' "$work/root/usr/share/doc/quillmere/copyright" ||
  fail "the copyright file names no licence"

# Hardened: PIE, read-only relocations bound at start, stack protection, checked calls, and
# no compiler version strings left in .comment.
for program in quillmere quillmere-highlight; do
  binary=$work/root/usr/bin/$program
  header=$(readelf -h -l -d -S -W "$binary")
  case $header in *"Type:"*"DYN"*) ;; *) fail "$program is no position-independent executable" ;; esac
  case $header in *GNU_RELRO*) ;; *) fail "$program has no RELRO segment" ;; esac
  case $header in *BIND_NOW*) ;; *) fail "$program is not linked with -z now" ;; esac
  case $header in *" .comment "*) fail "$program keeps its .comment section" ;; esac
  symbols=$(readelf --dyn-syms -W "$binary")
  case $symbols in *__stack_chk_fail*) ;; *) fail "$program is built without stack protection" ;; esac
  if [ "$kind" = release ]; then
    case $symbols in *_chk@*) ;; *) fail "$program calls no fortified function" ;; esac
  fi
done

# Every tag lintian knows, pedantic ones included; overridden ones are not shown.
status=0
lintian -EvIL +pedantic "$deb" >"$work/lintian.log" 2>&1 || status=$?
# 1 is lintian's answer when it found an error; anything higher, that it could not look.
[ "$status" -le 1 ] || { cat "$work/lintian.log"; fail "lintian did not run (exit $status)"; }
tags=$(grep -E '^[EWIPX]: ' "$work/lintian.log" || true)
if [ "$kind" != release ]; then
  tags=$(grep -vE ': (hardening-no-fortify-functions|unused-override spelling-error-in-binary) ' \
         <<<"$tags" || true)
fi
[ -z "$tags" ] || { cat "$work/lintian.log"; fail "lintian: $tags"; }

[ "$(env -u DISPLAY -u WAYLAND_DISPLAY "$work/root/usr/bin/quillmere" --version)" = "Quillmere 1.4" ] ||
  fail "the packaged quillmere does not start"
printf 'SELECT 1;\n' >"$work/probe.sql"
tokens=$("$work/root/usr/bin/quillmere-highlight" "$work/probe.sql") ||
  fail "the packaged quillmere-highlight failed"
case $tokens in '{"line":0,'*'"SELECT"'*) ;; *) fail "quillmere-highlight on a SQL line: $tokens" ;; esac
echo "ok"
