#!/usr/bin/env bash
# The tool's two exports as whole processes, timed by hyperfine with a warm cache, beside the
# shared spans ceiling measured in the same run:
#   bench/export_bench.sh CORPUSDIR [BUILD_DIR] [BASELINE_TOOL]
# For every corpus file: `quillmere-highlight --auto --format html` in MB/s and its ratio to
# `ceiling spans` (escape + one span per class change, the least an HTML export must do);
# `--format json` in MB/s with its peak RSS, and the peak RSS again for the file five times
# over, which is the same when the output streams. With BASELINE_TOOL (an earlier build of the
# tool), its figures too, for a before/after in one run. MB = 10^6 bytes; medians of 5 runs.
# ceiling.c is found beside the shared peers.sh: $QM_SHARED_BENCH, else ../shared/bench.
set -euo pipefail
export LC_ALL=C.UTF-8
corpus=$(cd "$1" && pwd)
build=$(cd "${2:-build}" && pwd)
base=${3:-}
here=$(cd "$(dirname "$0")" && pwd)
shared=${QM_SHARED_BENCH:-$here/../../shared/bench}
[ -f "$shared/ceiling.c" ] || { echo "ceiling.c not found in $shared (set QM_SHARED_BENCH)"; exit 1; }
command -v hyperfine >/dev/null || { echo "missing hyperfine"; exit 1; }
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
gcc -O2 -o "$out/ceiling" "$shared/ceiling.c"
tool=$build/quillmere-highlight
echo "cores: $(nproc); load average at start: $(cut -d' ' -f1-3 /proc/loadavg)"

median() {  # COMMAND... -> median seconds of 5 runs
  hyperfine --style none --warmup 1 --runs 5 -N --output=null --export-json "$out/h.json" "$*" \
    >/dev/null 2>&1
  python3 -c 'import json,sys; print(json.load(open(sys.argv[1]))["results"][0]["median"])' "$out/h.json"
}
peak_kb() {  # COMMAND... -> peak RSS in KB
  /usr/bin/time -f %M "$@" 2>&1 >/dev/null | tail -1
}
mbps() { python3 -c 'import sys; print("%.0f" % (float(sys.argv[1]) / 1e6 / float(sys.argv[2])))' "$1" "$2"; }

header="| file | MB | ceiling spans MB/s | html MB/s | html / spans | json MB/s | json peak RSS MB | ×5 file peak RSS MB |"
[ -n "$base" ] && header+=" before: html MB/s | html / spans | json MB/s | json peak RSS MB |"
echo "$header"
echo "$header" | sed 's/[^|]//g; s/|/---|/g; s/^---//'
for f in "$corpus"/corpus.*; do
  name=${f##*/}
  case $name in *.tsv|*.sha256) continue ;; esac
  size=$(stat -L -c %s "$f")
  for _ in 1 2 3 4 5; do cat "$f"; done >"$out/x5"
  spans=$(median "$out/ceiling" spans "$f")
  html=$(median "$tool" --auto --format html "$f")
  json=$(median "$tool" --auto --format json "$f")
  # The copy keeps the extension, so --auto picks the same highlighter.
  cp "$out/x5" "$out/x5.${name##*.}"
  rss=$(peak_kb "$tool" --auto --format json "$f")
  rss5=$(peak_kb "$tool" --auto --format json "$out/x5.${name##*.}")
  rm -f "$out/x5" "$out/x5.${name##*.}"
  row="| $name | $((size / 1000000)) | $(mbps "$size" "$spans") | $(mbps "$size" "$html") | $(python3 -c "print('%.2f' % ($spans / $html))") | $(mbps "$size" "$json") | $((rss / 1000)) | $((rss5 / 1000)) |"
  if [ -n "$base" ]; then
    bhtml=$(median "$base" --auto --format html "$f")
    bjson=$(median "$base" --auto --format json "$f")
    brss=$(peak_kb "$base" --auto --format json "$f")
    row+=" $(mbps "$size" "$bhtml") | $(python3 -c "print('%.2f' % ($spans / $bhtml))") | $(mbps "$size" "$bjson") | $((brss / 1000)) |"
  fi
  echo "$row"
done
echo "load average at end: $(cut -d' ' -f1-3 /proc/loadavg)"
