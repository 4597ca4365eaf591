#!/usr/bin/env bash
# compare.sh CORPUSDIR PEERSRESULTS [BUILDDIR]
#
# Puts our figures beside the peers' and the ceilings' of the shared bench/peers.sh run:
# the full re-scan throughput of every configured instance (highlight_scan_bench) and the
# whole-process `quillmere-highlight --auto --format html` on the same corpus files, timed
# with hyperfine like the peers. PEERSRESULTS is the RESULTS_DIR of a peers.sh run on the
# same CORPUSDIR (made in the same session). MB = 10^6 bytes. Prints a Markdown table.
set -euo pipefail
export LC_ALL=C.UTF-8
corpus=$(cd "$1" && pwd)
peers=$(cd "$2" && pwd)
build=$(cd "${3:-build}" && pwd)
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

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
print("| lang | instance | full re-scan MB/s | ceil scan | re-scan / ceil | quillmere-highlight --format html MB/s | fastest peer (MB/s) | html / peer | ceil scan+spans | html / spans |")
print("|---|---|---|---|---|---|---|---|---|---|")
for lang in order:
    p = peer.get(lang, {})
    ceil = p.get("ceil-scan", (0, ""))[0]
    spans = p.get("ceil-spans", (0, ""))[0]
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
