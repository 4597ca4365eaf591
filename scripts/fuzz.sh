#!/bin/bash
# Builds the fuzz targets with clang and runs the highlighter target for the given seconds
# (default 60), the encoding target for a third of them.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
seconds=${1:-60}
CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DQM_FUZZ=ON -DQM_BUILD_GUI=OFF \
      -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build-fuzz --target highlighter_fuzz encoding_fuzz
corpus=$(mktemp -d)
trap 'rm -rf "$corpus"' EXIT
# Seed with the golden examples so the run starts from real text.
find tests/highlight/examples tests/highlight/samples -type f 2>/dev/null ! -name '*.tokens' ! -name kinds | while read -r f; do
  for i in $(seq 0 47); do
    { printf "\\$(printf %03o "$i")\\000\\000\\000\\000\\000"; head -c 4000 "$f"; } >"$corpus/$(basename "$f").$i"
    # The same with the modern rules (the high bit of the second byte).
    { printf "\\$(printf %03o "$i")\\200\\000\\000\\000\\000"; head -c 4000 "$f"; } >"$corpus/$(basename "$f").$i.modern"
  done
done || true
build-fuzz/tests/fuzz/highlighter_fuzz -max_total_time="$seconds" -timeout=10 \
    -artifact_prefix=build-fuzz/ "$corpus"
# Seeded with the examples too: pages with a first byte that picks each encoding in turn.
build-fuzz/tests/fuzz/encoding_fuzz -max_total_time="$(( (seconds + 2) / 3 ))" -timeout=10 \
    -artifact_prefix=build-fuzz/ "$corpus"
