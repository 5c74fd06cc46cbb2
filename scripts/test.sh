#!/usr/bin/env bash
# Installs what is missing, builds the program and its tests with warnings as errors, and runs
# the whole suite.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh --tests
cmake -S . -B build/tests -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=ON \
    -DVALDREMO_WARNINGS_AS_ERRORS=ON >/dev/null
cmake --build build/tests
ctest --test-dir build/tests --output-on-failure
