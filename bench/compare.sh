#!/usr/bin/env bash
# compare.sh CORPUSDIR PEERSRESULTS [BUILDDIR]
#
# Puts our figures beside the peers' of the shared bench/peers.sh run and beside ceilings
# measured in this very run on the same files: the full re-scan throughput of every configured
# instance (highlight_scan_bench, in process) against the bare table scan's in-process loop
# (ceiling.c's loop_MB_per_s, median of 5), and the whole-process
# `quillmere-highlight --auto --format html` against the whole-process `ceiling spans`, both
# timed with hyperfine like the peers. PEERSRESULTS is the RESULTS_DIR of a peers.sh run on
# the same CORPUSDIR; only the peers' own figures are taken from it. ceiling.c is found beside
# peers.sh: $QM_SHARED_BENCH, else the shared bench folder next to the project.
# MB = 10^6 bytes. Prints a Markdown table, with the core count and the load average.
set -euo pipefail
export LC_ALL=C.UTF-8
corpus=$(cd "$1" && pwd)
peers=$(cd "$2" && pwd)
build=$(cd "${3:-build}" && pwd)
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
here=$(cd "$(dirname "$0")" && pwd)
shared=${QM_SHARED_BENCH:-$here/../../shared/bench}
[ -f "$shared/ceiling.c" ] || { echo "ceiling.c not found in $shared (set QM_SHARED_BENCH)"; exit 1; }
gcc -O2 -o "$out/ceiling" "$shared/ceiling.c"
echo "cores: $(nproc); load average at start: $(cut -d' ' -f1-3 /proc/loadavg)"

# The ceilings, in this run: the scan loop in process, the spans export as a whole process.
: >"$out/ceil.tsv"
for f in "$corpus"/corpus.*; do
  lang=${f##*.}
  case $lang in tsv|sha256) continue ;; esac
  scan=$(for _ in 1 2 3 4 5; do "$out/ceiling" scan "$f" 2>&1 >/dev/null |
           sed -n 's/.*loop_MB_per_s=\([0-9.]*\).*/\1/p'; done | sort -n | sed -n 3p)
  hyperfine --style none --warmup 1 --runs 5 -N --output=null --export-json "$out/spans.$lang.json" \
    "$out/ceiling spans $f" >/dev/null 2>&1 || true
  printf '%s\t%s\n' "$lang" "$scan" >>"$out/ceil.tsv"
done

"$build/bench/highlight_scan_bench" --corpus="$corpus" --benchmark_filter='^scan/' \
  --benchmark_min_time=1 --benchmark_format=json >"$out/scan.json" 2>/dev/null

tool=$build/quillmere-highlight
for f in "$corpus"/corpus.*; do
  lang=${f##*.}
  case $lang in tsv|sha256) continue ;; esac
  hyperfine --style none --warmup 1 --runs 5 --export-json "$out/html.$lang.json" \
    "$tool --auto --format html $(printf %q "$f") > /dev/null" >/dev/null 2>&1 || true
done

python3 - "$corpus" "$peers/results.tsv" "$out" <<'PY'
import csv, json, os, sys
corpus, tsv, out = sys.argv[1:4]
ceil_scan = {}
for line in open(os.path.join(out, "ceil.tsv")):
    lang, mbps = line.rstrip("\n").split("\t")
    if mbps:
        ceil_scan[lang] = float(mbps)
def ceil_spans(lang):
    path = os.path.join(out, "spans.%s.json" % lang)
    size = os.path.getsize(os.path.join(corpus, "corpus." + lang))
    if not os.path.exists(path) or not size:
        return 0
    return size / 1e6 / json.load(open(path))["results"][0]["median"]
rows = list(csv.DictReader(open(tsv), delimiter="\t"))
peer = {}
for r in rows:
    if r["MB_per_s"]:
        peer.setdefault(r["lang"], {})[r["tool"]] = (float(r["MB_per_s"]), r["input"])
scan = {}
for b in json.load(open(os.path.join(out, "scan.json")))["benchmarks"]:
    if "bytes_per_second" in b:
        name = b["name"].split("/")[1]
        lang = b["name"].split(".")[-1]
        scan.setdefault(lang, []).append((name, b["bytes_per_second"] / 1e6))
order = ["html", "css", "xml", "js", "php", "vbs", "asp", "sql", "pl", "cpp", "java"]
print("| lang | instance | full re-scan MB/s | ceil scan (in process) | re-scan / ceil | quillmere-highlight --format html MB/s | fastest peer (MB/s) | html / peer | ceil scan+spans (process) | html / spans |")
print("|---|---|---|---|---|---|---|---|---|---|")
for lang in order:
    p = peer.get(lang, {})
    ceil = ceil_scan.get(lang, 0)
    spans = ceil_spans(lang) if os.path.exists(os.path.join(corpus, "corpus." + lang)) else 0
    peers = [(v[0], k) for k, v in p.items() if not k.startswith("ceil-")]
    best = max(peers) if peers else (0, "-")
    size = os.path.getsize(os.path.join(corpus, "corpus." + lang)) if os.path.exists(os.path.join(corpus, "corpus." + lang)) else 0
    html = 0
    hj = os.path.join(out, "html.%s.json" % lang)
    if os.path.exists(hj) and size:
        html = size / 1e6 / json.load(open(hj))["results"][0]["median"]
    for i, (inst, mbps) in enumerate(scan.get(lang, [])):
        first = i == 0
        print("| %s | %s | %.0f | %s | %s | %s | %s | %s | %s | %s |" % (
            lang if first else "", inst, mbps,
            "%.0f" % ceil if first and ceil else "",
            "%.2f" % (mbps / ceil) if ceil else "",
            "%.0f" % html if first and html else "",
            "%.1f (%s)" % best if first and best[0] else "",
            "%.1f" % (html / best[0]) if first and best[0] and html else "",
            "%.0f" % spans if first and spans else "",
            "%.2f" % (html / spans) if first and spans and html else ""))
PY
