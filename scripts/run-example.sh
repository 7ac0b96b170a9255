#!/usr/bin/env bash
# The main job: builds the solver engine, writes the example task (1000 disks settling in a box
# under gravity) and runs it headless, then prints where the calculation-process file and the
# final model file are.
# Usage: scripts/run-example.sh [DISKS] [STEPS] [THREADS]
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh

disks="${1:-1000}"
steps="${2:-2000}"
threads="${3:-0}"
build="${VOREX_RELEASE_BUILD_DIR:-build/release}"

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVOREX_BUILD_TESTS=OFF -DVOREX_BUILD_BENCHMARKS=OFF
cmake --build "$build" -j "$(nproc)" --target vorex_run_task vorex_make_settling_task

out="$build/example"
mkdir -p "$out"
rm -f "$out"/settling-box*.VXF2 "$out"/settling-box.VXFP2
"$build/solver/bench/vorex_make_settling_task" "$out/settling-box.Sol2" "$disks" "$steps"
args=("$out/settling-box.Sol2")
if [ "$threads" != "0" ]; then args+=(--threads "$threads"); fi
"$build/solver/bench/vorex_run_task" "${args[@]}"
