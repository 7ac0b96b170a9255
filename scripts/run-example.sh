#!/usr/bin/env bash
# The main job: builds the solver engine, writes the example task (1000 disks of radius 1 to 3 cm
# on a jittered grid in a closed box of fixed lines) and runs it headless: the disks fall, pile
# up and come to rest. Ends with a summary: simulated time, steps, wall time, disk-steps per
# second, the largest speed and overlap at the end, and the files written.
# Usage: scripts/run-example.sh [DISKS] [SIMULATED_SECONDS] [THREADS]
#   (defaults 1000 disks, 1.5 s of simulated time at a 0.5 ms time step, the solver's own thread
#   choice; THREADS pins the count)
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh

disks="${1:-1000}"
seconds="${2:-1.5}"
threads="${3:-0}"
build="${VOREX_RELEASE_BUILD_DIR:-build/release}"

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVOREX_SANITIZE=OFF -DVOREX_BUILD_TESTS=OFF \
  -DVOREX_BUILD_BENCHMARKS=OFF
cmake --build "$build" -j "$(nproc)" --target vorex_run_task vorex_make_settling_task

# OpenMP threads that wait sleep instead of spinning, so a busy machine does not stall the run.
export OMP_WAIT_POLICY="${OMP_WAIT_POLICY:-passive}"

out="$build/example"
mkdir -p "$out"
"$build/solver/bench/vorex_make_settling_task" "$out/settling-box.Sol2" "$disks" --end-time "$seconds"
args=("$out/settling-box.Sol2")
if [ "$threads" != "0" ]; then args+=(--threads "$threads"); fi
"$build/solver/bench/vorex_run_task" "${args[@]}"
