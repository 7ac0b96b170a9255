#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs one of them.
# Usage: scripts/fuzz.sh <target> [seconds]     e.g. scripts/fuzz.sh fuzz_stream 600
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh --fuzz

target="${1:?name a fuzz target, e.g. fuzz_stream}"
seconds="${2:-60}"
build="${VOREX_FUZZ_BUILD_DIR:-build/fuzz}"

CC=clang-14 CXX=clang++-14 cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DVOREX_FUZZ=ON -DVOREX_BUILD_TESTS=OFF -DVOREX_BUILD_BENCHMARKS=OFF
cmake --build "$build" -j "$(nproc)" --target "$target"

corpus="$build/corpus/$target"
mkdir -p "$corpus"
exe="$(find "$build" -type f -name "$target" -perm -u+x | head -n 1)"
"$exe" -max_total_time="$seconds" -print_final_stats=1 "$corpus"
