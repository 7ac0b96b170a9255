#!/usr/bin/env bash
# The enlargement benchmark: enlargement tasks of N disks (vorex_make_enlargement_task N FRACTION 7:
# radii 0.5-1 x 5 mm on a jittered lattice in a box of four fixed lines, grown to the solid
# fraction FRACTION) run by the solver program as a batch (OMP_NUM_THREADS=T VOREXSolver2D_CPU TASK
# --FinishExit, offscreen) at each thread count given. Prints one row per run: wall time, its
# ratio to the one-thread run of the same disks and build ("-" without one), the run's statistics
# ("计算统计": milliseconds per step of the contact search, line contacts, assembly, solve and
# update, CG iterations per step, contact searches, the thread count the run ended with) and the
# machine's load average at the start.
# Usage: scripts/bench-enlargement.sh [--before DIR] [--steps N] ["DISK COUNTS"] ["THREAD COUNTS"] [FRACTION]
#   (defaults "1000 10000 100000" "1 2 4 8" 0.8).
#   --before DIR: also run the tools of another build (DIR is its build/release, for example one
#   of the tree before a change), each run of it just before the same run of this build, so the
#   two rows of a pair meet the same load; its rows are marked "before".
#   --steps N: end each run after N steps, through the headless runner (vorex_run_task --threads T
#   --steps N), for disk counts whose whole run takes too long; the rows then time N steps.
set -euo pipefail
cd "$(dirname "$0")/.."

before=""
steps=""
while [ $# -gt 0 ]; do
  case "$1" in
    --before) before="${2:?--before needs a build folder}"; shift 2 ;;
    --steps) steps="${2:?--steps needs a step count}"; shift 2 ;;
    *) break ;;
  esac
done
sizes="${1:-1000 10000 100000}"
threads="${2:-1 2 4 8}"
fraction="${3:-0.8}"
build="${VOREX_RELEASE_BUILD_DIR:-build/release}"

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVOREX_SANITIZE=OFF >/dev/null
cmake --build "$build" -j 4 --target VOREXSolver2D_CPU vorex_run_task vorex_make_enlargement_task >/dev/null
out="$build/bench-enlargement"
mkdir -p "$out"

builds=("$build")
names=("after")
if [ -n "$before" ]; then
  builds=("$before" "$build")
  names=("before" "after")
fi

# One run: prints "wall statistics" for the build $1 at $2 threads on task $3, log in $4.
run() {
  local dir="$1" t="$2" task="$3" log="$4" start end
  start="$(date +%s.%N)"
  if [ -n "$steps" ]; then
    OMP_NUM_THREADS="$t" "$dir/solver/bench/vorex_run_task" "$task" --threads "$t" --steps "$steps" >"$log" 2>&1 || true
  else
    OMP_NUM_THREADS="$t" QT_QPA_PLATFORM=offscreen "$dir/solver/ui/VOREXSolver2D_CPU" "$task" --FinishExit \
      >"$log" 2>&1 || true
  fi
  end="$(date +%s.%N)"
  awk -v s="$start" -v e="$end" 'BEGIN { printf "%.2f", e - s }'
}

printf "%8s %4s %6s %8s %6s | %7s %7s %7s %7s %7s %6s %6s %4s | %5s\n" disks thr build "wall(s)" "vs 1" \
  search lines assem solve update "it/st" search thr load
for n in $sizes; do
  task="$out/enlarge-$n.RUD2"
  "${builds[-1]}/solver/bench/vorex_make_enlargement_task" "$task" "$n" "$fraction" 7 >/dev/null
  declare -A one=()
  for t in $threads; do
    for k in "${!builds[@]}"; do
      name="${names[$k]}"
      load="$(cut -d' ' -f1 /proc/loadavg)"
      log="$out/run-$n-$t-$name.txt"
      rm -f "$out"/enlarge-"$n"*.DiskC2
      wall="$(run "${builds[$k]}" "$t" "$task" "$log")"
      [ "$t" = 1 ] && one[$name]="$wall"
      ratio="-"
      [ -n "${one[$name]:-}" ] && ratio="$(awk -v w="$wall" -v o="${one[$name]}" 'BEGIN { printf "%.2f", w / o }')"
      # "计算统计: 每步毫秒: 搜索 A, 线接触 B, 组装 C, 求解 D, 更新 E; 每步迭代 F; 搜索次数 G; 迭代达上限 H[; 线程 I]"
      stats="$(sed -n 's/^计算统计: //p' "$log" | tail -1)"
      fields="$(printf '%s\n' "$stats" | awk '{
        gsub(/[,;:]/, " ");
        for (i = 1; i < NF; ++i) v[$i] = $(i + 1);
        printf "%7s %7s %7s %7s %7s %6s %6s %4s", v["搜索"], v["线接触"], v["组装"], v["求解"], v["更新"],
          v["每步迭代"], v["搜索次数"], (v["线程"] == "" ? "-" : v["线程"]) }')"
      printf "%8s %4s %6s %8s %6s | %s | %5s\n" "$n" "$t" "$name" "$wall" "$ratio" "$fields" "$load"
    done
  done
  unset one
done
