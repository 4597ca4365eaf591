#!/bin/bash
# Find in Files' engine against GNU grep (`grep -rn`) and ripgrep (`rg -n`), each a whole
# process, timed by hyperfine on one tree with a warm cache: a literal that occurs rarely,
# a common word, and a regular expression with a character class. Every command prints
# path:line:text for each matching line to /dev/null.
#   bench/search/find_in_files_bench.sh [BUILD_DIR] [TREE]
# TREE defaults to a copy of the system's source and documentation folders (/usr/include,
# /usr/share, the Python and Perl libraries), about 1 GB of real files in their own layout,
# made once under /tmp. Needs hyperfine and ripgrep (Debian's packages).
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${1:-build}
tree=${2:-/tmp/qm-find-in-files-tree}
ours=$build/bench/search/find_in_files_cli
[ -x "$ours" ] || { echo "missing $ours (build the benchmarks first)"; exit 1; }
for tool in hyperfine rg grep; do
  command -v "$tool" >/dev/null || { echo "missing $tool"; exit 1; }
done
if [ ! -d "$tree" ]; then
  mkdir -p "$tree"
  for folder in /usr/include /usr/share /usr/lib/python3 /usr/lib/python3.* /usr/share/perl5; do
    [ -d "$folder" ] && cp -r --no-preserve=mode "$folder" "$tree/$(echo "$folder" | tr / _)" 2>/dev/null || true
  done
fi
echo "tree: $tree, $(du -sh "$tree" | cut -f1), $(find "$tree" -type f | wc -l) files"
echo "cores: $(nproc); load average: $(cut -d' ' -f1-3 /proc/loadavg)"
# Warm the cache.
grep -rn qm-warm-up-nothing "$tree" >/dev/null 2>&1 || true

run() {  # NAME PATTERN OUR-FLAGS GREP-FLAGS
  echo
  echo "## $1: $2"
  hyperfine --warmup 1 --runs 5 --style basic -N --output=null \
    -n quillmere "$ours $3 $2 $tree" \
    -n ripgrep "rg -n --no-config --no-ignore --hidden $2 $tree" \
    -n "grep -rn" "grep -rn $4 $2 $tree" 2>&1 | grep -E '^Benchmark|Time|±|faster'
}
run "rare literal" "PCRE2_MATCH_INVALID_UTF" "" ""
run "common word" "return" "" ""
run "character class" "[A-Z][a-z]+Error" "-e" "-E"
