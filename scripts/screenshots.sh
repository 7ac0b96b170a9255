#!/usr/bin/env bash
# Makes the pictures of the README and docs/TUTORIAL.md with the programs themselves, under a
# virtual X server: the pre-processor builds the tutorial's jointed slope, its compression test and
# its wedge step by step through its window and exports their tasks, the solver window runs the
# slope, the solver program runs each to its end as a batch, and the post-processor replays the runs. Writes
# the PNG files into docs/images/, their colours reduced to 64 (pngquant) to keep them small: some
# 400 KB in all.
# Usage: scripts/screenshots.sh
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh

build="${VOREX_RELEASE_BUILD_DIR:-build/release}"
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVOREX_SANITIZE=OFF -DVOREX_BUILD_TESTS=ON
cmake --build "$build" -j "$(nproc)" --target preui_window_shot solverui_window_shot postapp_window_shot \
  VOREXSolver2D_CPU

images=docs/images
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$images"

export LIBGL_ALWAYS_SOFTWARE=1 OMP_WAIT_POLICY=passive
x() { xvfb-run -a -s "-screen 0 1600x1200x24 -noreset" "$@"; }

# The pre-processor: the slope, a picture at each stage of the tutorial, the project and the task.
x "$build/pre/ui/preui_window_shot" --tutorial "$work"
# The solver window a few seconds into the run, with its live view.
x "$build/solver/ui/solverui_window_shot" "$work/slope.Sol2" "$work/solver-run.png"
# Each task's whole run as a batch, then its replay at the last frame.
for task in slope compression wedge; do
  QT_QPA_PLATFORM=offscreen "$build/solver/ui/VOREXSolver2D_CPU" "$work/$task.Sol2" --FinishExit \
    > "$work/$task-solver.log" 2>&1
  process=$(ls -t "$work/$task"\ \(*\).VXFP2 | head -n 1)
  picture=post-replay.png
  [ "$task" = compression ] && picture=compression-3-replay.png
  [ "$task" = wedge ] && picture=wedge-replay.png
  x "$build/post/ui/postapp_window_shot" "$work/$picture" "$process"
done

for picture in "$work"/*.png; do
  pngquant --force --speed 1 --nofs --strip --output "$images/$(basename "$picture")" 64 -- "$picture"
done
du -ch "$images"/*.png | tail -n 1
