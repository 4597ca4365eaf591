#!/bin/bash
# Installs what is missing, makes a release build and starts Quillmere with the given files.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release -DQM_BUILD_TESTS=OFF \
      -DQM_BUILD_BENCH=OFF >/dev/null
cmake --build build-release --target quillmere
exec build-release/app/quillmere "$@"
