#!/usr/bin/env bash
# Makes the pictures of the README and docs/TUTORIAL.md with the programs themselves, under a
# virtual X server: the pre-processor builds the tutorial's jointed slope step by step through its
# window and exports the task, the solver window runs it, the solver program runs it to its end as a
# batch, and the post-processor replays the run. Writes the PNG files into docs/images/, their
# colours reduced (pngquant) to keep them small.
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
# The whole run as a batch, then its replay at the last frame.
QT_QPA_PLATFORM=offscreen "$build/solver/ui/VOREXSolver2D_CPU" "$work/slope.Sol2" --FinishExit \
  > "$work/solver.log" 2>&1
process=$(ls -t "$work"/slope\ \(*\).VXFP2 | head -n 1)
x "$build/post/ui/postapp_window_shot" "$work/post-replay.png" "$process"

for picture in "$work"/*.png; do
  pngquant --force --quality 60-90 --strip --output "$images/$(basename "$picture")" "$picture"
done
du -ch "$images"/*.png | tail -n 1
