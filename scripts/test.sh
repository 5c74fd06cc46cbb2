#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs what is missing, then: checks the code with clang-format, the scripts with shellcheck
# and the code with clang-tidy; runs the whole test suite in a build with AddressSanitizer and
# UndefinedBehaviorSanitizer; runs the Windows leg (scripts/windows.sh) when VALDREMO_QT_MINGW
# is set; runs the suite in the normal build, with warnings as errors throughout; and last builds
# and checks the Debian package of this machine's release (scripts/debian-package.sh).
set -euo pipefail
shopt -s nullglob
cd "$(dirname "$0")/.."
jobs=$(nproc)

scripts/setup.sh --tests

# Compilations are cached by ccache, in the user's cache folder, from one build and one clone to
# the next: every clone's own folder counts as the same place.
export CCACHE_BASEDIR=$PWD CCACHE_NOHASHDIR=true
cache=-DCMAKE_CXX_COMPILER_LAUNCHER=ccache

echo "== Formatting (clang-format), static analysis (shellcheck, clang-tidy)"
sources=(src/*.cpp src/*.h tests/*.cpp tests/*.h bench/*.cpp bench/*.h)
clang-format --dry-run --Werror "${sources[@]}"
shellcheck scripts/*.sh .ci/run
cmake -S . -B build/tests -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=ON \
    -DVALDREMO_BENCHMARKS=ON -DVALDREMO_WARNINGS_AS_ERRORS=ON "$cache" >/dev/null
cmake --build build/tests -j "$jobs"
# Every file that this build compiles from src/, tests/ and bench/: the Windows files are
# compiled, with -Werror, by the Windows leg instead.
run-clang-tidy -quiet -j "$jobs" -p build/tests "^$PWD/(src|tests|bench)/" >build/clang-tidy.log 2>&1 \
    || { grep -v "warnings generated" build/clang-tidy.log >&2; exit 1; }

echo "== Test suite with sanitizers"
cmake -S . -B build/sanitize -G Ninja -DCMAKE_BUILD_TYPE=Debug -DBUILD_TESTING=ON \
    -DVALDREMO_WARNINGS_AS_ERRORS=ON -DVALDREMO_SANITIZE=ON "$cache" >/dev/null
cmake --build build/sanitize -j "$jobs"
ctest --test-dir build/sanitize --output-on-failure -j "$jobs"

if [[ -n "${VALDREMO_QT_MINGW:-}" ]]; then
    windows_start=$SECONDS
    scripts/windows.sh
    echo "== Windows leg took $((SECONDS - windows_start)) s"
else
    echo "== Windows leg skipped: VALDREMO_QT_MINGW names no Qt for MinGW (folder or .tar.zst)"
fi

echo "== Test suite"
ctest --test-dir build/tests --output-on-failure -j "$jobs"

# Built from the committed files only: the package is what a release would publish.
package_start=$SECONDS
scripts/debian-package.sh --check build/tests
echo "== Debian package took $((SECONDS - package_start)) s"
