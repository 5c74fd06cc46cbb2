#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the benchmarks in Release and runs them on an X server of their own: the start-up of
# the program against an empty Qt window of the same widget kinds, then each action's cost.
# Exits with 1 when a target is missed.
# Usage: scripts/bench.sh [RUNS]   (start-up runs of each program; 30 by default)
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-30}

scripts/setup.sh --tests
cmake --preset benchmarks >/dev/null
cmake --build build/bench -j "$(nproc)" >/dev/null

source scripts/own_xvfb.sh
XDG_RUNTIME_DIR=$(mktemp -d)
export XDG_RUNTIME_DIR QT_QPA_PLATFORM=xcb
trap 'stop_own_xvfb; rm -rf "$XDG_RUNTIME_DIR"' EXIT
start_own_xvfb

echo "Machine: $(nproc) cores, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ //')"
# Both run whatever the first says; the script fails when either missed a target.
status=0
build/bench/bench/startup_runner "$runs" build/bench/bench/startup_probe build/bench/bench/startup_baseline \
    || status=1
build/bench/bench/action_costs || status=1
((status == 0)) || echo "A target was missed." >&2
exit $status
