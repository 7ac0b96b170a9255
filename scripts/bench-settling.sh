#!/usr/bin/env bash
# The whole-job benchmark: settling piles (disks r 0.01-0.03 m, density 2600, normal stiffness
# 1e8 N/m, friction 0.5, jittered grid of spacing 0.065 m in a box of fixed lines) run until they
# rest: their kinetic energy below 1e-5 * N * mean mass * g * 0.02 m (or, first, no disk faster than
# 2 cm/s for 50 steps), for each disk count, time step and thread count given.
# Prints one row per run: wall time to rest, steps, solves and PCG iterations per step, bytes the
# solve streams per disk and iteration, milliseconds per step split by phase (the solve, open-close
# checks, assembly of the blocks, contact detection and lists, the update of contacts and disks,
# and the rest: transfers, host terms, line contacts, output), the machine's load average at the
# start, then the solver's per-phase timing report on request.
# Usage: scripts/bench-settling.sh ["DISK COUNTS"] ["TIME STEPS"] ["THREAD COUNTS"] [MAX_STEPS] ["STIFFNESSES"]
#   (defaults "1000 10000 100000" "2e-4 5e-4" "1 8" 200000 "1e8"; VOREX_BENCH_TIMING=1 adds the phase
#   report). STIFFNESSES: normal contact stiffnesses in N/m, disk-disk and disk-wall (rock of
#   10-50 GPa, 1 m thick, is 1e10 and more).
#   Or by option, before the positional arguments: --stiffness "1e8 1e10".
set -euo pipefail
cd "$(dirname "$0")/.."

stiffnesses=""
while [ $# -gt 0 ]; do
  case "$1" in
    --stiffness) stiffnesses="${2:?--stiffness needs a list of stiffnesses}"; shift 2 ;;
    *) break ;;
  esac
done
sizes="${1:-1000 10000 100000}"
steps="${2:-2e-4 5e-4}"
threads="${3:-1 8}"
limit="${4:-200000}"
stiffnesses="${stiffnesses:-${5:-1e8}}"
build="${VOREX_RELEASE_BUILD_DIR:-build/release}"

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVOREX_SANITIZE=OFF -DVOREX_BUILD_TESTS=OFF \
  -DVOREX_BUILD_BENCHMARKS=OFF >/dev/null
cmake --build "$build" -j 4 --target vorex_run_task vorex_make_settling_task >/dev/null

out="$build/bench-settling"
mkdir -p "$out"
printf "%8s %6s %8s %4s %9s %7s %7s %8s %7s %7s | %6s %6s %6s %6s %6s %6s | %5s %s\n" disks kn dt thr "wall(s)" \
  steps "solv/st" "iter/st" "B/disk" "ms/st" solve opcl assem cont upd rest load "rest at (s)"
for kn in $stiffnesses; do
for n in $sizes; do
  for dt in $steps; do
    task="$out/pile-$n-$kn-$dt.Sol2"
    "$build/solver/bench/vorex_make_settling_task" "$task" "$n" --time-step "$dt" --stiffness "$kn" --until-rest 0.02 \
      >/dev/null
    for t in $threads; do
      load="$(cut -d' ' -f1 /proc/loadavg)"
      log="$out/run-$n-$kn-$dt-$t.txt"
      rm -f "$out"/pile-"$n"-"$kn"-"$dt"*.VXF2
      "$build/solver/bench/vorex_run_task" "$task" --threads "$t" --steps "$limit" --timing --rest-energy 1e-5 \
        --process "$out/pile-$n-$kn-$dt-$t.VXFP2" >"$log" 2>&1 || true
      wall="$(sed -n 's/^  wall time: \([0-9.]*\) s.*/\1/p' "$log")"
      done_steps="$(sed -n 's/^Solve statistics: \([0-9]*\) steps.*/\1/p' "$log")"
      solves="$(sed -n 's/.*solves (\([0-9.e+-]*\) per step).*/\1/p' "$log")"
      iters="$(sed -n 's/.*PCG iterations (\([0-9.e+-]*\) per step.*/\1/p' "$log")"
      bytes="$(sed -n 's/.* \([0-9.e+-]*\) bytes per disk per iteration.*/\1/p' "$log")"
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
      printf "%8s %6s %8s %4s %9s %7s %7s %8s %7s %7s | %s | %5s %s\n" "$n" "$kn" "$dt" "$t" "$wall" "$done_steps" \
        "$solves" "$iters" "$bytes" "$ms" "$phases" "$load" "${rest:-not}"
      if [ "${VOREX_BENCH_TIMING:-0}" = 1 ]; then grep -v '^task:' "$log" | sed 's/^/    /'; fi
    done
  done
done
done
