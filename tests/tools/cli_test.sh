#!/bin/bash
# Command-line behaviour of quillmere-highlight: exit codes and messages.
set -u
tool="$1"
dir="$2"
fail=0
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# Standard input of the command under test; a case that reads it sets it for itself.
input=/dev/null
expect() {  # expect NAME STATUS PATTERN -- command...
  local name="$1" want="$2" pattern="$3"
  shift 4
  "$@" <"$input" >"$tmp/out" 2>"$tmp/err"
  local got=$?
  if [ "$got" != "$want" ]; then
    echo "FAIL $name: exit $got, wanted $want"; cat "$tmp/err"; fail=1; return
  fi
  if [ -n "$pattern" ] && ! grep -q -- "$pattern" "$tmp/out" "$tmp/err"; then
    echo "FAIL $name: output lacks '$pattern'"; cat "$tmp/out" "$tmp/err"; fail=1; return
  fi
  echo "ok $name"
}

printf 'a\r\nb\n' >"$tmp/plain.txt"
expect help 0 "usage: quillmere-highlight" -- "$tool" --help
expect version 0 "^quillmere-highlight (Quillmere) [0-9]*\.[0-9]*$" -- "$tool" --version
expect bad-option 2 "usage:" -- "$tool" --bogus
expect bad-format 2 "usage:" -- "$tool" --format xml "$tmp/plain.txt"
expect unknown-name 2 "unknown highlighter" -- "$tool" --highlighter Nothing "$tmp/plain.txt"
expect missing-file 1 "$tmp/none.txt: No such file or directory" -- "$tool" "$tmp/none.txt"
# A file that opens but cannot be read, whoever runs the test: the tool's own memory at
# offset 0, which is never mapped.
expect read-error 1 "/proc/self/mem: Input/output error" -- "$tool" /proc/self/mem
# Permissions do not stop root.
if [ "$(id -u)" != 0 ]; then
  chmod 000 "$tmp/plain.txt"
  expect unreadable 1 "$tmp/plain.txt: Permission denied" -- "$tool" "$tmp/plain.txt"
  chmod 644 "$tmp/plain.txt"
else
  echo "skip unreadable: run as root, whom file permissions do not stop"
fi
expect auto-plain 0 '{"line":1,"start":0,"end":0,"tokens":\[\[0,0,"b",null\]\]}' -- "$tool" --auto "$tmp/plain.txt"
expect file 0 '{"line":0,"start":0,"end":0,"tokens":\[\[0,0,"a",null\]\]}' -- "$tool" "$tmp/plain.txt"
input="$tmp/plain.txt"
expect stdin 0 '{"line":1,"start":0,"end":0,"tokens":\[\[0,0,"b",null\]\]}' -- "$tool"
expect stdin-html 0 '<title>standard input</title>' -- "$tool" --format html
input=/dev/null
expect html 0 '<!DOCTYPE html>' -- "$tool" --format html "$tmp/plain.txt"
printf '#!/usr/bin/env bash\necho "$HOME"\n' >"$tmp/script"
expect auto-shebang 0 '"\$HOME","Variable"' -- "$tool" --auto "$tmp/script"
printf '{"a": 1}\n' >"$tmp/data.json"
expect auto-exact 0 '"\\"a\\"","Key"' -- "$tool" --auto "$tmp/data.json"
expect by-name 0 '"echo","Builtin"' -- "$tool" --highlighter SynShell "$tmp/script"
# The syntax: classic by default, modern on request, anything else refused.
printf 'a { border-width: 1em }\n' >"$tmp/s.css"
expect syntax-classic 0 '\[4,1,"border","Identifier"\],\[10,8,"-","Identifier"\]' -- "$tool" "$tmp/s.css"
expect syntax-classic-named 0 '\[4,1,"border","Identifier"\]' -- "$tool" --syntax classic "$tmp/s.css"
expect syntax-modern 0 '\[4,2,"border-width","Key"\].*\[18,4,"1em","Number"\]' -- "$tool" --syntax modern "$tmp/s.css"
expect syntax-unknown 2 "unknown syntax: new" -- "$tool" --syntax new "$tmp/s.css"
expect syntax-missing 2 "--syntax needs classic or modern" -- "$tool" --syntax
# Decoded text. The JSON strings keep their one code point per byte, so the UTF-8 of the
# decoded text shows there byte by byte ("\xc3\xa9" as "Ã©"); the HTML page shows characters.
printf 'caf\xe9\n' >"$tmp/latin.txt"
printf '\xff\xfeh\0i\0\r\0\n\0' >"$tmp/utf16.txt"
printf '\xcf\xf0\xe8\n' >"$tmp/cyrillic.txt"
expect encoding-auto-legacy 0 $'"caf\xc3\x83\xc2\xa9"' -- "$tool" "$tmp/latin.txt"
expect encoding-auto-utf16 0 '\[\[0,0,"hi",null\]\]' -- "$tool" "$tmp/utf16.txt"
expect encoding-named 0 $'"\xc3\x90\xc2\x9f\xc3\x91\xc2\x80\xc3\x90\xc2\xb8"' -- \
  "$tool" --encoding windows-1251 "$tmp/cyrillic.txt"
expect encoding-html 0 $'>caf\xc3\xa9' -- "$tool" --format html --encoding Windows-1252 "$tmp/latin.txt"
expect encoding-unknown 2 "unknown encoding: nonesuch" -- "$tool" --encoding nonesuch "$tmp/latin.txt"
expect encoding-not-exact 0 "read as UTF-8" -- "$tool" --encoding UTF-16LE "$tmp/latin.txt"


# A NUL ends the scan, not the line: the rest is printed too.
printf 'a\0b<x\n' >"$tmp/nul.html"
expect nul-keeps-the-rest 0 '"\\u0000b<x",null' -- "$tool" --highlighter SynHTML "$tmp/nul.html"
expect nul-keeps-the-rest-html 0 'b&lt;x' -- "$tool" --format html "$tmp/nul.html"
expect directory 1 "quillmere-highlight: $tmp: Is a directory" -- "$tool" "$tmp"

# Standard input is read and answered a line at a time: the first line's tokens come out
# while the input is still open.
coproc TOOL { "$tool" --highlighter SynJavaScript; }
# Bash clears TOOL and TOOL_PID once the tool has been reaped, which may come before the wait.
tool_pid=$TOOL_PID
echo 'var x;' >&"${TOOL[1]}"
if IFS= read -r -t 20 first <&"${TOOL[0]}" && [[ "$first" == '{"line":0,'* ]]; then
  echo "ok stdin-streams"
else
  echo "FAIL stdin-streams: no line while the input is open"; fail=1
fi
exec {TOOL[1]}>&-
wait "$tool_pid"

# Memory stays bounded whatever the length of the input; a line too long for memory is an
# error that names the input. (Not under AddressSanitizer, which needs the address space.)
if [ -z "${ASAN_OPTIONS:-}" ]; then
  if yes 'var x = "abc"; // c' | head -c 64M | (ulimit -v 30000; "$tool" >/dev/null); then
    echo "ok bounded-memory"
  else
    echo "FAIL bounded-memory: 64 MB of lines did not go through in 30 MB"; fail=1
  fi
  head -c 100M /dev/zero | tr '\0' a >"$tmp/one-line.txt"
  expect too-large 1 "quillmere-highlight: $tmp/one-line.txt: Cannot allocate memory" -- \
    bash -c 'ulimit -v 60000; exec "$0" "$1"' "$tool" "$tmp/one-line.txt"
fi
exit $fail
