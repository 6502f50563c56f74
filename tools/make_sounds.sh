#!/usr/bin/env bash
# Builds tools/make_sounds.cpp and writes the game's sounds into resources/.
set -euo pipefail
cd "$(dirname "$0")/.."
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT
g++ -std=c++20 -O2 tools/make_sounds.cpp -o "$out/make_sounds" $(pkg-config --cflags --libs sndfile)
"$out/make_sounds" resources
