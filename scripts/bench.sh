#!/usr/bin/env bash
# Builds the benchmarks in Release and runs them on an X server of their own: the start-up of
# the program against an empty Qt window of the same widget kinds, then each action's cost.
# Usage: scripts/bench.sh [RUNS]   (start-up runs of each program; 30 by default)
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-30}

scripts/setup.sh --tests
cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF \
    -DVALDREMO_BENCHMARKS=ON >/dev/null
cmake --build build/bench -j "$(nproc)" >/dev/null

display_number=80
while [[ -e /tmp/.X$display_number-lock || -e /tmp/.X11-unix/X$display_number ]]; do
    display_number=$((display_number + 1))
done
Xvfb ":$display_number" -screen 0 1280x1024x24 -nolisten tcp </dev/null >/dev/null 2>&1 &
xvfb_pid=$!
XDG_RUNTIME_DIR=$(mktemp -d)
export XDG_RUNTIME_DIR
trap 'kill "$xvfb_pid" 2>/dev/null; wait "$xvfb_pid" 2>/dev/null; rm -rf "${XDG_RUNTIME_DIR:?}"' EXIT
for _ in $(seq 50); do [[ -e /tmp/.X11-unix/X$display_number ]] && break; sleep 0.1; done
export DISPLAY=:$display_number QT_QPA_PLATFORM=xcb

echo "Machine: $(nproc) cores, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ //')"
build/bench/bench/startup_runner "$runs" build/bench/bench/startup_probe build/bench/bench/startup_baseline
build/bench/bench/action_costs
