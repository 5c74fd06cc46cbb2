#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs what is missing, then: checks the code with clang-format, the scripts with shellcheck
# and pyflakes and the code with clang-tidy; runs the whole test suite in a build with AddressSanitizer and
# UndefinedBehaviorSanitizer; runs the Windows leg (packaging/windows/windows.sh) when VALDREMO_QT_MINGW
# is set; runs the suite in the normal build, with warnings as errors throughout; and last builds
# and checks the Debian package of this machine's release (packaging/debian/debian-package.sh).
set -euo pipefail
shopt -s nullglob
cd "$(dirname "$0")/.."
source scripts/common.sh
jobs=$(nproc)

scripts/setup.sh --tests

# Compilations are cached by ccache (which --tests installs), from one build and one clone to the
# next.
use_ccache "$PWD"

# The suite runs as on a desktop user's machine: with a GNOME session's variables (the suite with
# sanitizers) or KDE Plasma's (the suite), and a session bus of the machine's own, which starts
# the machine's services, a desktop's portal among them, when asked. None of it may reach a test.
in_desktop_session() { # gnome|kde COMMAND...
    local desktop=$1 bus status=0
    shift
    bus=$(dbus-daemon --session --fork --print-address=1 --print-pid=1)
    local -a variables=(DBUS_SESSION_BUS_ADDRESS="${bus%%$'\n'*}" WAYLAND_DISPLAY=wayland-0
        XDG_SESSION_TYPE=wayland QT_SCALE_FACTOR=1.25 QT_QPA_PLATFORM=wayland)
    case $desktop in
    gnome) variables+=(XDG_CURRENT_DESKTOP=GNOME XDG_SESSION_DESKTOP=gnome DESKTOP_SESSION=gnome
        GNOME_DESKTOP_SESSION_ID=this-is-deprecated GTK_THEME=Adwaita:dark
        QT_QPA_PLATFORMTHEME=gtk3 GDK_SCALE=2 LC_ALL=C.UTF-8) ;;
    kde) variables+=(XDG_CURRENT_DESKTOP=KDE XDG_SESSION_DESKTOP=KDE DESKTOP_SESSION=plasma
        KDE_FULL_SESSION=true KDE_SESSION_VERSION=6 QT_QPA_PLATFORMTHEME=kde
        QT_STYLE_OVERRIDE=Breeze QT_FONT_DPI=120 LC_ALL=C) ;;
    esac
    env "${variables[@]}" "$@" || status=$?
    kill "${bus##*$'\n'}"
    return "$status"
}

echo "== Formatting (clang-format), static analysis (shellcheck, pyflakes, clang-tidy)"
sources=(src/*.cpp src/*.h tests/*.cpp tests/*.h bench/*.cpp bench/*.h)
clang-format --dry-run --Werror "${sources[@]}"
shellcheck scripts/*.sh packaging/*/*.sh tests/*.sh .ci/run debian/tests/smoke
pyflakes3 scripts/*.py packaging/*/*.py debian/tests/*.py
cmake --preset tests "${ccache_launcher[@]}" >/dev/null
cmake --build build/tests -j "$jobs"
# Every file that this build compiles from src/: the program with each release's clang-tidy, the
# tests and the benchmark with the newer one alone (Debian 13's). The Windows files are compiled,
# with -Werror, by the Windows leg instead. A file that passed is analysed again only once what
# the compiler reads for it, the checks or clang-tidy change.
tidied='src'
[[ "$(os_release VERSION_ID)" == 12 ]] || tidied='src|tests|bench'
tidy_records=${XDG_CACHE_HOME:-~/.cache}/valdremo/clang-tidy
python3 scripts/clang_tidy_cached.py clang-tidy . build/tests "^$PWD/($tidied)/" \
    "$tidy_records" "$jobs"

echo "== Test suite with sanitizers, in a GNOME session's environment"
cmake --preset sanitize "${ccache_launcher[@]}" >/dev/null
cmake --build build/sanitize -j "$jobs"
in_desktop_session gnome ctest --test-dir build/sanitize --output-on-failure -j "$jobs"

if [[ -n "${VALDREMO_QT_MINGW:-}" ]]; then
    windows_start=$SECONDS
    packaging/windows/windows.sh
    echo "== Windows leg took $((SECONDS - windows_start)) s"
else
    echo "== Windows leg skipped: VALDREMO_QT_MINGW names no Qt for MinGW (folder or .tar.zst)"
fi

echo "== Test suite, in a KDE Plasma session's environment"
in_desktop_session kde ctest --test-dir build/tests --output-on-failure -j "$jobs"

# Built from the committed files only: the package is what a release would publish.
package_start=$SECONDS
packaging/debian/debian-package.sh --check
echo "== Debian package took $((SECONDS - package_start)) s"
