#!/usr/bin/env bash
# make-script-corpus.sh OUTDIR
#
# The corpus of the script and data languages, in the manner of the shared
# make-corpus.sh: one ~20 MB file per language, real files concatenated pass after
# pass until the target size is reached. Shell, Python, JSON, YAML and Markdown come
# from Debian packages (found with `dpkg -L`); TypeScript from npm packages that ship
# their .ts sources, fetched with `npm pack` into OUTDIR/.cache.
#
# Outputs in OUTDIR:
#   corpus.{sh,py,json,yaml,md,ts}
#   corpus-scripts.tsv     name bytes lines files passes packages
#   sources/<name>.txt     the files of one pass, in order
#
# Environment:
#   CORPUS_TARGET_BYTES    target size per file (default 20000000)
#   CORPUS_NO_INSTALL=1    never run apt-get or npm; fail if something is missing
set -euo pipefail
export LC_ALL=C

if [ $# -ne 1 ]; then
  echo "usage: $0 OUTDIR" >&2
  exit 2
fi
OUT=$1
TARGET=${CORPUS_TARGET_BYTES:-20000000}
mkdir -p "$OUT/sources" "$OUT/.cache"
OUT=$(cd "$OUT" && pwd)
CACHE=$OUT/.cache

PK_sh="git linux-perf gdb tcl8.6-dev devscripts"
PK_py="libpython3.11-stdlib"
PK_json="iso-codes cmake-data nodejs"
PK_yaml="rubocop ansible-lint yamllint"
PK_md="nodejs python3-pip googletest libbenchmark-dev"
NPM_ts="rxjs@7.8.1 typescript@5.4.5 zod@3.23.8"

RE_sh='\.(sh|bash)$'
RE_py='\.py$'
RE_json='\.json$'
RE_yaml='\.ya?ml$'
RE_md='\.(md|markdown)$'

is_installed() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q 'install ok installed'; }
pkgver() { dpkg-query -W -f='${Package}=${Version}' "$1" 2>/dev/null || echo "$1=?"; }

APT_UPDATED=0
ensure_pkgs() {
  local missing=() p
  for p in "$@"; do is_installed "$p" || missing+=("$p"); done
  [ ${#missing[@]} -eq 0 ] && return 0
  if [ "${CORPUS_NO_INSTALL:-0}" = 1 ] || [ "$(id -u)" != 0 ]; then
    echo "missing packages: ${missing[*]}" >&2
    exit 1
  fi
  if [ $APT_UPDATED = 0 ]; then apt-get update -qq; APT_UPDATED=1; fi
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}" >&2
}

# Regular files only, no NUL byte, valid UTF-8, not minified (a line over 4000 bytes),
# each content once.
declare -A SEEN
filter_files() {
  local f h
  while IFS= read -r f; do
    [ -f "$f" ] && [ ! -L "$f" ] && [ -s "$f" ] || continue
    case "$f" in *.min.*) continue ;; esac
    grep -qP '\x00' "$f" 2>/dev/null && continue
    iconv -f UTF-8 -t UTF-8 "$f" >/dev/null 2>&1 || continue
    [ "$(awk 'length($0)>m{m=length($0)} END{print m+0}' "$f")" -le 4000 ] || continue
    h=$(md5sum < "$f" | cut -c1-32)
    [ -n "${SEEN[$h]:-}" ] && continue
    SEEN[$h]=1
    printf '%s\n' "$f"
  done
}

# Appends the listed files pass after pass until OUTFILE reaches the target; each file
# ends with a line break. Prints the number of passes; the first pass's files go to
# LISTFILE.used.
concat() {
  local list=$1 out=$2 passes=0 f size=0
  : > "$out"; : > "$list.used"
  [ -s "$list" ] || { echo "no input files for $out" >&2; exit 1; }
  while [ "$size" -lt "$TARGET" ]; do
    passes=$((passes + 1))
    while IFS= read -r f; do
      [ $passes = 1 ] && printf '%s\n' "$f" >> "$list.used"
      cat "$f" >> "$out"
      [ "$(tail -c1 "$out" | od -An -c | tr -d ' ')" = '\n' ] || printf '\n' >> "$out"
      size=$(stat -c %s "$out")
      [ "$size" -ge "$TARGET" ] && break
    done < "$list"
  done
  echo "$passes"
}

record() {  # name passes packages...
  local name=$1 passes=$2; shift 2
  local f=$OUT/corpus.$name pk="" p
  for p in "$@"; do pk="$pk${pk:+,}$p"; done
  printf '%s\t%s\t%s\t%s\t%s\t%s\n' "corpus.$name" "$(stat -c %s "$f")" "$(wc -l < "$f")" \
    "$(wc -l < "$OUT/sources/$name.txt")" "$passes" "$pk" >> "$OUT/corpus-scripts.tsv"
  echo "corpus.$name: $(stat -c %s "$f") bytes, $(wc -l < "$f") lines, $passes pass(es)" >&2
}

printf 'file\tbytes\tlines\tsource_files\tpasses\tpackages\n' > "$OUT/corpus-scripts.tsv"

for lang in sh py json yaml md; do
  pk_var=PK_$lang; re_var=RE_$lang
  # shellcheck disable=SC2086
  ensure_pkgs ${!pk_var}
  SEEN=()
  list=$OUT/sources/$lang.all
  : > "$list.cand"
  vers=()
  for p in ${!pk_var}; do
    dpkg -L "$p" | grep -E "${!re_var}" | sort >> "$list.cand" || true
    vers+=("$(pkgver "$p")")
  done
  filter_files < "$list.cand" > "$list"
  passes=$(concat "$list" "$OUT/corpus.$lang")
  mv "$list.used" "$OUT/sources/$lang.txt"; rm -f "$list" "$list.cand"
  record $lang "$passes" "${vers[@]}"
done

# TypeScript: the .ts files (declarations included) of a few npm packages that ship them.
TSDIR=$CACHE/ts
if [ ! -f "$TSDIR/.done" ]; then
  [ "${CORPUS_NO_INSTALL:-0}" = 1 ] && { echo "need the npm packages in $TSDIR" >&2; exit 1; }
  command -v npm >/dev/null || { echo "npm is needed for the TypeScript corpus" >&2; exit 1; }
  rm -rf "$TSDIR"; mkdir -p "$TSDIR"
  for p in $NPM_ts; do
    (cd "$TSDIR" && npm pack --silent "$p" >/dev/null)
  done
  for t in "$TSDIR"/*.tgz; do
    d=$TSDIR/$(basename "$t" .tgz)
    mkdir -p "$d" && tar -xzf "$t" -C "$d"
  done
  touch "$TSDIR/.done"
fi
SEEN=()
find "$TSDIR" -name '*.ts' -type f | sort > "$OUT/sources/ts.cand"
filter_files < "$OUT/sources/ts.cand" > "$OUT/sources/ts.all"
passes=$(concat "$OUT/sources/ts.all" "$OUT/corpus.ts")
sed "s|^$TSDIR/||" "$OUT/sources/ts.all.used" > "$OUT/sources/ts.txt"
rm -f "$OUT/sources/ts.cand" "$OUT/sources/ts.all" "$OUT/sources/ts.all.used"
# shellcheck disable=SC2086
record ts "$passes" $NPM_ts

(cd "$OUT" && sha256sum corpus.sh corpus.py corpus.json corpus.yaml corpus.md corpus.ts \
  > corpus-scripts.sha256)
column -t -s $'\t' "$OUT/corpus-scripts.tsv" >&2 || cat "$OUT/corpus-scripts.tsv" >&2
