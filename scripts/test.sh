#!/usr/bin/env bash
# Installs what is missing, builds everything with AddressSanitizer and UndefinedBehaviorSanitizer,
# and runs every test (under a virtual X server, so it also works on a headless machine).
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh

build="${VOREX_BUILD_DIR:-build/asan}"
# A compiler cache only fills the disk on a fresh machine (every object is built once); a developer
# who rebuilds from scratch often can set VOREX_CCACHE=1.
if [[ "${VOREX_CCACHE:-0}" != 1 ]]; then
  export CCACHE_DISABLE=1
fi
jobs="$(nproc)"

# Benchmarks stay out of the sanitizer build; they are built in Release (see the README).
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVOREX_SANITIZE=ON -DVOREX_BUILD_BENCHMARKS=OFF
cmake --build "$build" -j "$jobs"

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:strict_string_checks=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
# Parallel test processes share the cores: OpenMP threads sleep instead of spinning while they wait.
export OMP_WAIT_POLICY=passive
# Mesa's software renderer for every OpenGL test.
export LIBGL_ALWAYS_SOFTWARE=1

# -noreset: by default the X server resets whenever its last client leaves, and a test process that
# connects during that reset fails with "could not connect to display".
xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" \
  ctest --test-dir "$build" --output-on-failure -j "$jobs" --timeout 900
