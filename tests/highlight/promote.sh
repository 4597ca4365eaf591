#!/bin/sh
# Accepts the token dumps the golden test wrote: every x.tokens.new becomes x.tokens.
set -e
cd "$(dirname "$0")/examples"
find . -name '*.tokens.new' | while read -r f; do mv "$f" "${f%.new}"; echo "promoted $f"; done
