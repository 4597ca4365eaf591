#!/bin/bash
# Whole-process start-up of quillmere, from exec to the first paint of the main window
# (QM_EXIT_AFTER_FIRST_PAINT makes it end there), under a private Xvfb, timed by hyperfine:
# with no files, and with a 10 MB and a 100 MB HTML page on the command line, beside vim
# showing the 100 MB page where vim is installed. The floor is an empty Qt
# window doing the same (bench/startup_floor), so the figures read as ratios to what any Qt
# program pays. Every run starts from an empty settings folder, so no run reopens the files of
# an earlier one; the table gives medians.
#   bench/startup.sh [BUILD_DIR [BASELINE_BUILD_DIR]]    (needs Xvfb, hyperfine and python3)
# With BASELINE_BUILD_DIR (an earlier build's app/quillmere and bench/startup_floor, copied
# anywhere), its floor and its three quillmere runs are timed in the same run, after ours.
# BUILD_DIR defaults to the first of build-release and build (as scripts/run.sh and
# scripts/test.sh make them) that holds both programs; scripts/run.sh builds no benchmarks, so
# for a release figure: cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release &&
# cmake --build build-release --target quillmere startup_floor
set -euo pipefail
cd "$(dirname "$0")/.."
if [ $# -ge 1 ]; then
  build=$1
else
  build=""
  for candidate in build-release build; do
    if [ -x "$candidate/app/quillmere" ] && [ -x "$candidate/bench/startup_floor" ]; then
      build=$candidate
      break
    fi
  done
  [ -n "$build" ] || { echo "no build folder holds app/quillmere and bench/startup_floor"; exit 1; }
fi
program=$build/app/quillmere
floor=$build/bench/startup_floor
for f in "$program" "$floor"; do [ -x "$f" ] || { echo "missing $f (build it first)"; exit 1; }; done
echo "build: $build ($(grep -m1 CMAKE_BUILD_TYPE: "$build/CMakeCache.txt" 2>/dev/null | cut -d= -f2))"
baseline=()
if [ $# -ge 2 ]; then
  for f in "$2/app/quillmere" "$2/bench/startup_floor"; do
    [ -x "$f" ] || { echo "missing $f in the baseline"; exit 1; }
  done
  echo "baseline: $2"
fi

work=$(mktemp -d)
xvfb_pid=""
trap '[ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null; rm -rf "$work"' EXIT
export HOME=$work/home XDG_CONFIG_HOME=$work/config XDG_RUNTIME_DIR=$work/runtime
mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
export QT_QPA_PLATFORM=xcb QM_EXIT_AFTER_FIRST_PAINT=1
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=:$(head -n1 "$work/display")

# Pages of 10 and 100 MB: the same block of markup, script and style, numbered so no two lines
# repeat.
make_page() {
  python3 - "$1" "$2" <<'PY'
import sys
path, target = sys.argv[1], int(sys.argv[2])
out = ['<html><head><title>Start-up</title></head><body>\n']
size = len(out[0])
i = 0
while True:
    block = ('<div class="row r%d"><a href="/item/%d.html" title="Item %d">Item %d</a> &amp; more</div>\n'
             '<script language="javascript">var count%d = %d; document.write("<b>" + count%d + "</b>");</script>\n'
             '<style type="text/css">.r%d { color: #%06x; margin: %dpx; }</style>\n'
             '<!-- comment %d -->\n<p>Plain text of paragraph %d, with <i>emphasis</i> and <b>strength</b>.</p>\n'
             % (i, i, i, i, i, i, i, i, i * 2654435761 % 16777216, i % 40, i, i))
    out.append(block)
    size += len(block)
    i += 1
    if i % 2000 == 0 and size >= target:
        break
out.append('</body></html>\n')
open(path, 'w').write(''.join(out))
PY
}
page=$work/page.html
make_page "$page" 10485760
page100=$work/page-100mb.html
make_page "$page100" 100000000
echo "pages: $(stat -c %s "$page") and $(stat -c %s "$page100") bytes; cores: $(nproc)"

# The peer: vim without settings shows the 100 MB page in a terminal and quits. It gets a
# terminal of its own from script(1), since it draws nothing without one.
peer=()
if command -v vim >/dev/null && command -v script >/dev/null; then
  peer=(-n "vim -u NONE, 100 MB HTML (in a pty)"
        "script -qec 'vim -u NONE -c q $page100' /dev/null")
else
  echo "vim or script is missing: the peer is left out"
fi

echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"

cat "$page100" >/dev/null
if [ $# -ge 2 ]; then
  baseline=(-n "baseline: empty Qt window (floor)" "$2/bench/startup_floor"
            -n "baseline: quillmere, no files" "$2/app/quillmere"
            -n "baseline: quillmere, 10 MB HTML" "$2/app/quillmere $page"
            -n "baseline: quillmere, 100 MB HTML" "$2/app/quillmere $page100")
fi
hyperfine --warmup 3 --runs 30 -N --prepare "rm -rf $XDG_CONFIG_HOME" \
  -n "empty Qt window (floor)" "$floor" \
  -n "quillmere, no files" "$program" \
  -n "quillmere, 10 MB HTML" "$program $page" \
  -n "quillmere, 100 MB HTML" "$program $page100" \
  "${peer[@]}" "${baseline[@]}" \
  --export-json "$work/startup.json" >/dev/null
echo "load average after: $(cut -d' ' -f1-3 /proc/loadavg)"
python3 - "$work/startup.json" <<'PY'
import json, sys
results = json.load(open(sys.argv[1]))["results"]
# A baseline's runs are set against the baseline's own floor.
floors = {r["command"].startswith("baseline:"): r["median"] for r in reversed(results)
          if r["command"].endswith("(floor)")}
print("| command | median ms | min ms | max ms | median / floor |")
print("|---|---|---|---|---|")
for r in results:
    floor = floors[r["command"].startswith("baseline:") and True in floors]
    print("| %s | %.1f | %.1f | %.1f | %.2f |" % (r["command"], r["median"] * 1e3, r["min"] * 1e3,
                                               r["max"] * 1e3, r["median"] / floor))
PY
