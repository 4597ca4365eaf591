#!/bin/bash
# Installs what building and running need, makes a release build and starts Quillmere with
# the given files. The program starts in the caller's folder, so relative file names (and
# names given in pieces) mean what they mean there.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/deps.sh" --run
cmake -S "$root" -B "$root/build-release" -G Ninja -DCMAKE_BUILD_TYPE=Release \
      -DQM_BUILD_TESTS=OFF -DQM_BUILD_BENCH=OFF >/dev/null
cmake --build "$root/build-release" --target quillmere
exec "$root/build-release/app/quillmere" "$@"
