#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a while (default 20 seconds, or the
# number given), so that every parser of outside input meets fresh input on every CI run.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-20}"
./scripts/install-deps.sh
CXX=clang++ cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DDEFERRO_BUILD_TESTS=OFF -DDEFERRO_BUILD_BENCH=OFF >/dev/null
cmake --build build/fuzz -j "$(nproc)"
for target in build/fuzz/fuzz/*_fuzz; do
  corpus="build/fuzz/corpus/$(basename "$target")"
  mkdir -p "$corpus"
  echo "fuzz: $(basename "$target") for ${seconds}s"
  "$target" -max_total_time="$seconds" -print_final_stats=0 "$corpus" 2>&1 | tail -n 1
done
