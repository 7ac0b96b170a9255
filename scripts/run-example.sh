#!/usr/bin/env bash
# The main job: builds the solver program, writes the example task (1000 disks of radius 1 to 3 cm
# on a jittered grid in a closed box of fixed lines) and runs it in the solver program
# VOREXSolver2D_CPU as a batch ("--FinishExit", no screen needed): the disks fall and pile up, and
# the run ends when the pile rests, by the task's own run-end criterion: no disk moved faster than
# REST_SPEED (its displacement increment below REST_SPEED times the time step) for 50 consecutive
# steps. Ends with a summary: wall time, disks, the largest speed and overlap at the end, and the
# files the run wrote.
# Usage: scripts/run-example.sh [DISKS] [REST_SPEED]
#   (defaults 1000 disks, 0.01 m/s, at a 0.5 ms time step)
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh

disks="${1:-1000}"
rest="${2:-0.01}"
build="${VOREX_RELEASE_BUILD_DIR:-build/release}"

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVOREX_SANITIZE=OFF -DVOREX_BUILD_TESTS=OFF \
  -DVOREX_BUILD_BENCHMARKS=OFF
cmake --build "$build" -j "$(nproc)" --target VOREXSolver2D_CPU vorex_run_task vorex_make_settling_task

out="$build/example"
rm -rf "$out"
mkdir -p "$out"
"$build/solver/bench/vorex_make_settling_task" "$out/settling-box.Sol2" "$disks" --until-rest "$rest"

start=$(date +%s.%N)
status=0
# The program's console diagnostics (the solver's timing report) go to a log beside the files.
QT_QPA_PLATFORM=offscreen "$build/solver/ui/VOREXSolver2D_CPU" "$out/settling-box.Sol2" --FinishExit \
  > "$out/solver-program.log" 2>&1 || status=$?
end=$(date +%s.%N)
if [ "$status" -ne 0 ]; then
  tail -n 20 "$out/solver-program.log" >&2
  echo "the solver program ended with exit code $status" >&2
  exit "$status"
fi

process=$(ls -t "$out"/settling-box\ \(*\).VXFP2 2>/dev/null | head -n 1 || true)
model=$(ls -t "$out"/*Autosave_*.VXF2 2>/dev/null | head -n 1 || true)
echo
echo "summary"
awk -v s="$start" -v e="$end" 'BEGIN { printf "  wall time: %.1f s (solver program, batch run)\n", e - s }'
if [ -n "$model" ]; then
  "$build/solver/bench/vorex_run_task" --summary "$model"
fi
echo "  process file: ${process:-not written}"
echo "  final model file: ${model:-not written}"
echo "  the program's console output: $out/solver-program.log"
echo "  replay it: cmake --build $build --target VOREXPost2D && $build/post/ui/VOREXPost2D (menu 文件, 打开计算过程文件…)"
echo "  open the final model: cmake --build $build --target VOREXPre2D && $build/pre/ui/VOREXPre2D (文件, 打开文件, VXF2模型)"
