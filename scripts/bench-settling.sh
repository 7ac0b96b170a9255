#!/usr/bin/env bash
# The whole-job benchmark: settling piles (disks r 0.01-0.03 m, density 2600, normal stiffness
# 1e8 N/m, friction 0.5, jittered grid of spacing 0.065 m in a box of fixed lines) run until they
# rest: their kinetic energy below 1e-5 * N * mean mass * g * 0.02 m (or, first, no disk faster than
# 2 cm/s for 50 steps), for each disk count, time step and thread count given.
# Prints one row per build and thread count: the build, wall time to rest, the speed-up over one
# thread (time per step of the same build's run with one thread of the same disks, stiffness and
# time step, divided by this run's; "-" without such a run), steps, solves and PCG iterations per
# step, PCG iterations in all, bytes the
# solve streams per disk and iteration, the preconditioned product's nanoseconds per disk and
# iteration (its phase time over PCG iterations times disks), milliseconds per step split by phase (the solve, open-close
# checks, assembly of the blocks, contact detection and lists, the update of contacts and disks,
# and the rest: transfers, host terms, line contacts, output), the machine's load average at the
# start, the simulated time at rest, the pile's height (99th percentile of the disks' tops above the
# floor, m), the floor's force (N), the kinetic energy (J; at rest or at the end) and the disks that
# left the calculation area at the end, then the solver's per-phase timing report on
# request. The rows of one disk count, stiffness and time step are printed when all their runs
# have ended.
# Usage: scripts/bench-settling.sh ["DISK COUNTS"] ["TIME STEPS"] ["THREAD COUNTS"] [MAX_STEPS] ["STIFFNESSES"]
#   (defaults "1000 10000 100000" "2e-4 5e-4" "1 8" 200000 "1e8"; VOREX_BENCH_TIMING=1 adds the phase
#   report). STIFFNESSES: normal contact stiffnesses in N/m, disk-disk and disk-wall (rock of
#   10-50 GPa, 1 m thick, is 1e10 and more).
#   Or by option, before the positional arguments: --stiffness "1e8 1e10".
#   --end-time S: the tasks end at S s simulated instead of at rest (stop mode 2); the kinetic
#   energy bound still ends a run early, so "rest at" tells the piles that came to rest.
#   --matrix: the stiffness-by-step matrix of long steps at rock stiffness: 1000 disks, stiffnesses
#   "1e8 1e9 1e10 1e11", time steps "1e-4 5e-4 1e-3 2e-3", 8 threads, 3 s simulated (--end-time 3);
#   positional arguments and the options after it still override its values.
#   --binaries DIR: run the tools of another build (DIR/solver/bench/, for example a build of an
#   earlier tree, for paired runs against this one) instead of building this tree's; their files go
#   to $build/bench-settling-binaries.
#   --task FILE: run the task FILE (a copy of it) instead of generated piles, for example
#   ../shared/cases/rock-pile-10k.Sol2; the positional arguments are then ["THREAD COUNTS"]
#   [MAX_STEPS] (defaults "1 4 8" and 200000, which runs to rest), and kn, dt and the floor force
#   show "-".
#   --scale: the rock piles of 10^4 and 10^5 disks one after the other (../shared/cases/
#   rock-pile-10k.Sol2 and rock-pile-100k.Sol2.gz, unpacked into the output folder), each as --task
#   would run it; the positional arguments are then ["THREAD COUNTS"] [MAX_STEPS] (defaults "8" and
#   8000, the piles' first 8,000 steps).
#   --runs N: run each thread count N times, the counts in turn (1 4 8 1 4 8 ...), and print for each
#   the run of median wall time (its speed-up against the one-thread median).
#   --before DIR: also run the tools of another build (DIR is its build/release, for example one of
#   the tree before a change), each run of it just before the same run of this build, so the two
#   runs of a pair meet the same load; the build column tells "before" from "after".
#   --levers: run this build once for each lever of the solve's iterations on its own and all
#   together, in place of its one run (build column: "off" none, "clust" the preconditioner's
#   cluster sweep, "local" later passes solved where their contacts changed, "both"); a lever the
#   runner has no option for is left out. With --before, today's figures stand beside them.
set -euo pipefail
cd "$(dirname "$0")/.."

stiffnesses=""
binaries=""
end_time=""
matrix=0
given_task=""
scale=0
runs=1
before=""
levers=0
while [ $# -gt 0 ]; do
  case "$1" in
    --stiffness) stiffnesses="${2:?--stiffness needs a list of stiffnesses}"; shift 2 ;;
    --end-time) end_time="${2:?--end-time needs a simulated time in seconds}"; shift 2 ;;
    --matrix) matrix=1; shift ;;
    --binaries) binaries="${2:?--binaries needs a build folder}"; shift 2 ;;
    --task) given_task="${2:?--task needs a task file}"; shift 2 ;;
    --scale) scale=1; shift ;;
    --runs) runs="${2:?--runs needs a count}"; shift 2 ;;
    --before) before="${2:?--before needs a build folder}"; shift 2 ;;
    --levers) levers=1; shift ;;
    *) break ;;
  esac
done
given_tasks=()
[ -n "$given_task" ] && given_tasks=("$given_task")
[ "$scale" = 1 ] && given_tasks=(../shared/cases/rock-pile-10k.Sol2 ../shared/cases/rock-pile-100k.Sol2.gz)
if [ ${#given_tasks[@]} -gt 0 ]; then
  for f in "${given_tasks[@]}"; do
    [ -f "$f" ] || { echo "no task file $f" >&2; exit 2; }
  done
  sizes="${given_tasks[*]}"
  steps="-"
  if [ "$scale" = 1 ]; then
    threads="${1:-8}"
    limit="${2:-8000}"
  else
    threads="${1:-1 4 8}"
    limit="${2:-200000}"
  fi
  stiffnesses="-"
elif [ "$matrix" = 1 ]; then
  sizes="${1:-1000}"
  steps="${2:-1e-4 5e-4 1e-3 2e-3}"
  threads="${3:-8}"
  stiffnesses="${stiffnesses:-${5:-1e8 1e9 1e10 1e11}}"
  end_time="${end_time:-3}"
else
  sizes="${1:-1000 10000 100000}"
  steps="${2:-2e-4 5e-4}"
  threads="${3:-1 8}"
  stiffnesses="${stiffnesses:-${5:-1e8}}"
fi
[ ${#given_tasks[@]} -gt 0 ] || limit="${4:-200000}"
if [ -n "$end_time" ]; then
  ending=(--end-time "$end_time")
else
  ending=(--until-rest 0.02)
fi
build="${VOREX_RELEASE_BUILD_DIR:-build/release}"

if [ -n "$binaries" ]; then
  tools="$binaries/solver/bench"
  out="$build/bench-settling-binaries"
else
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVOREX_SANITIZE=OFF -DVOREX_BUILD_TESTS=OFF \
    -DVOREX_BUILD_BENCHMARKS=OFF >/dev/null
  cmake --build "$build" -j 4 --target vorex_run_task vorex_make_settling_task >/dev/null
  tools="$build/solver/bench"
  out="$build/bench-settling"
fi
mkdir -p "$out"

builds=("$tools")
names=("after")
extras=("")
if [ "$levers" = 1 ]; then
  # The levers' options: the cluster sweep (clusters of up to 4 disks, or 1: disk by disk) and,
  # where the runner has it, the local passes.
  builds=("$tools" "$tools")
  names=("off" "clust")
  extras=("--solve-cluster-disks 1" "--solve-cluster-disks 4")
  if "$tools/vorex_run_task" --help 2>&1 | grep -q -- --solve-local-passes; then
    builds+=("$tools" "$tools")
    names+=("local" "both")
    extras=("${extras[0]} --solve-local-passes 0" "${extras[1]} --solve-local-passes 0"
      "--solve-cluster-disks 1 --solve-local-passes 1" "--solve-cluster-disks 4 --solve-local-passes 1")
  fi
fi
if [ -n "$before" ]; then
  builds=("$before/solver/bench" "${builds[@]}")
  names=("before" "${names[@]}")
  extras=("" "${extras[@]}")
fi

# One run of the tools in $1 at $2 threads on task $3, its output in $4, with the runner's options
# $5 (words).
run() {
  local dir="$1" t="$2" task="$3" log="$4" extra
  read -r -a extra <<<"${5:-}"
  rm -f "${log%.txt}"*.VXF2
  "$dir/vorex_run_task" "$task" --threads "$t" --steps "$limit" --timing --rest-energy 1e-5 \
    --process "${log%.txt}.VXFP2" "${extra[@]}" >"$log" 2>&1 || true
}

wall_of() { sed -n 's/^  wall time: \([0-9.]*\) s.*/\1/p' "$1"; }

# The row of a run's log ($1) for disks $2, stiffness $3 (or "-"), time step $4, threads $5, build $6,
# load $7; the speed-up is left as @SPEEDUP@.
row_of() {
  local log="$1" n="$2" kn="$3" dt="$4" t="$5" name="$6" load="$7" wall done_steps solves iters pcg bytes product phases ms
  local rest height floor energy out_disks
  wall="$(wall_of "$log")"
  done_steps="$(sed -n 's/^Solve statistics: \([0-9]*\) steps.*/\1/p' "$log")"
  solves="$(sed -n 's/.*solves (\([0-9.e+-]*\) per step).*/\1/p' "$log")"
  iters="$(sed -n 's/.*PCG iterations (\([0-9.e+-]*\) per step.*/\1/p' "$log")"
  pcg="$(sed -n 's/.* solves ([^)]*), \([0-9]*\) PCG iterations.*/\1/p' "$log")"
  bytes="$(sed -n 's/.* \([0-9.e+-]*\) bytes per disk per iteration.*/\1/p' "$log")"
  [ "$n" = "-" ] && n="$(sed -n 's/^task: .*, disks: \([0-9]*\).*/\1/p' "$log")"
  # The preconditioned product's time per disk and iteration, in nanoseconds.
  product="$(sed -n 's/^  solve: preconditioned matrix product *\([0-9.]*\) ms.*/\1/p' "$log" |
    awk -v p="${pcg:-0}" -v n="$n" '{ if (p > 0 && n > 0) printf "%.2f", 1e6 * $1 / (p * n) }')"
  # The kernel timing report: one line per phase, "  GROUP: name ... T ms", T over the whole run.
  phases="$(awk -v w="$wall" -v s="$done_steps" '
    /^Kernel phase times/ { on = 1; next }
    on && NF == 0 { on = 0; next }
    on && $NF == "ms" { g = $1; sub(/:$/, "", g); t[g] += $(NF - 1); next }
    END {
      if (s <= 0) exit
      solve = t["solve"]; opcl = t["open-close"]; assem = t["assembly"]; cont = t["contacts"]; upd = t["update"]
      rest = 1000 * w - solve - opcl - assem - cont - upd
      printf "%6.2f %6.2f %6.2f %6.2f %6.2f %6.2f", solve / s, opcl / s, assem / s, cont / s, upd / s, rest / s
    }' "$log")"
  ms="$(awk -v w="$wall" -v s="$done_steps" 'BEGIN { if (s > 0) printf "%.3f", 1000 * w / s }')"
  rest="$(sed -n 's/^  at rest: .* at step [0-9]* (\([0-9.e+-]*\) s simulated).*/\1/p' "$log")"
  # The pile at the end: its height (99th percentile of the disks' tops) and the floor's force,
  # the stiffness times the disks' overlaps with it.
  height="$(sed -n 's/^  pile: height \([0-9.e+-]*\) m.*/\1/p' "$log")"
  floor="-"
  [ "$kn" != "-" ] &&
    floor="$(sed -n 's/^  pile: .*, sum \([0-9.e+-]*\) m.*/\1/p' "$log" | awk -v k="$kn" '{ printf "%.5g", k * $1 }')"
  # The kinetic energy at rest or at the end, and the disks that left the calculation area.
  energy="$(sed -n 's/^  at rest: [a-z ]*(\{0,1\}kinetic energy \([0-9.e+-]*\) J.*/\1/p' "$log")"
  out_disks="$(sed -n 's/^  disks outside the calculation area: \([0-9]*\).*/\1/p' "$log")"
  printf "%8s %6s %8s %4s %6s %9s %6s %7s %7s %8s %10s %7s %7s %7s | %s | %5s %11s %8s %9s %9s %5s|%s\n" "$n" "$kn" \
    "$dt" "$t" "$name" "$wall" "@SPEEDUP@" "$done_steps" "$solves" "$iters" "${pcg:--}" "$bytes" "${product:--}" "$ms" \
    "$phases" "$load" \
    "${rest:-not}" "${height:--}" "${floor:--}" "${energy:--}" "${out_disks:-0}" "$ms"
}

printf "%8s %6s %8s %4s %6s %9s %6s %7s %7s %8s %10s %7s %7s %7s | %6s %6s %6s %6s %6s %6s | %5s %11s %8s %9s %9s %5s\n" \
  disks kn dt thr build "wall(s)" "vs 1" steps "solv/st" "iter/st" PCG "B/disk" "ns/prod" "ms/st" solve opcl assem cont upd \
  rest \
  load "rest at (s)" "height" "floor(N)" "KE(J)" "out"
for kn in $stiffnesses; do
for n in $sizes; do
  for dt in $steps; do
    if [ ${#given_tasks[@]} -gt 0 ]; then
      given="$n"
      n="-"
      name="$(basename "$given")"
      name="${name%.gz}"
      task="$out/${name%.Sol2}.Sol2"
      if [ "${given%.gz}" != "$given" ]; then gunzip -c "$given" >"$task"; else cp "$given" "$task"; fi
      group="${name%.Sol2}"
    else
      task="$out/pile-$n-$kn-$dt.Sol2"
      "${builds[-1]}/vorex_make_settling_task" "$task" "$n" --time-step "$dt" --stiffness "$kn" "${ending[@]}" \
        >/dev/null
      group="$n-$kn-$dt"
    fi
    # Every run of the group, the thread counts in turn and each build just before the next, so
    # that the runs of one row and of a pair meet the same spread of load.
    declare -A walls=() loads=()
    for ((r = 1; r <= runs; ++r)); do
      for t in $threads; do
        for k in "${!builds[@]}"; do
          log="$out/run-$group-$t-${names[$k]}-$r.txt"
          loads["$t-$k-$r"]="$(cut -d' ' -f1 /proc/loadavg)"
          run "${builds[$k]}" "$t" "$task" "$log" "${extras[$k]}"
          walls["$t-$k"]+="$(wall_of "$log") $r"$'\n'
        done
      done
    done
    # Each build's row per thread count: its run of median wall time, its speed-up the one-thread
    # median's time per step over its own.
    for k in "${!builds[@]}"; do
      one=""
      rows=()
      for t in $threads; do
        r="$(printf '%s' "${walls["$t-$k"]}" | awk 'NF == 2' | sort -g | awk '{ v[NR] = $2 } END { print v[int((NR + 1) / 2)] }')"
        r="${r:-1}"
        log="$out/run-$group-$t-${names[$k]}-$r.txt"
        row="$(row_of "$log" "$n" "$kn" "$dt" "$t" "${names[$k]}" "${loads["$t-$k-$r"]}")"
        ms="${row##*|}"
        if [ "$t" = 1 ]; then one="$ms"; fi
        rows+=("${row%|*}|$ms|$log")
      done
      for row in "${rows[@]}"; do
        log="${row##*|}"; row="${row%|*}"; ms="${row##*|}"; row="${row%|*}"
        speedup="$(awk -v a="$one" -v b="$ms" 'BEGIN { if (a > 0 && b > 0) printf "%.2f", a / b; else printf "-" }')"
        echo "${row/@SPEEDUP@/$(printf "%6s" "$speedup")}"
        if [ "${VOREX_BENCH_TIMING:-0}" = 1 ]; then grep -v '^task:' "$log" | sed 's/^/    /'; fi
      done
    done
    unset walls loads
  done
done
done
