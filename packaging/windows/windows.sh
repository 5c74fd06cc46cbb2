#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The Windows leg: builds the program and its tests for 64-bit Windows with MinGW against the Qt
# named by VALDREMO_QT_MINGW (a folder, or the qt6.8-mingw.tar.zst archive), runs the whole Qt Test
# suite under Wine, deploys the program and starts the deployed program once under Wine.
# Then it installs, upgrades and removes the MSI package under Wine (windows-installer-test.sh),
# and proves the signing path with a certificate made for the run (windows-signing-test.sh).
# Everything it makes, Wine prefixes included, stays in build/windows. Runs as root or via sudo.
#   packaging/windows/windows.sh          build, deploy, run the suite, the smoke run and the installer test
#   packaging/windows/windows.sh deploy   build and deploy only: build/windows/Valdremo, its ZIP and MSI
set -euo pipefail
cd "$(dirname "$0")/../.."
source scripts/common.sh
source scripts/own_xvfb.sh
source packaging/windows/wine_prefix.sh
root_dir=$PWD
build=$root_dir/build/windows
qt_setting=${VALDREMO_QT_MINGW:?set VALDREMO_QT_MINGW to a Qt for MinGW folder or .tar.zst}
jobs=$(nproc)

scripts/setup.sh --windows

# The Qt for MinGW: a folder laid out as the archive unpacks (qt6-mingw/, the Qt for Windows, and
# qt6-host/, its Linux host tools of the same version), or the archive itself, checked against
# its sha256 when one lies beside it and unpacked once into the build folder.
mkdir -p "$build"
if [[ -d "$qt_setting" ]]; then
    qt_root=$(realpath "$qt_setting")
else
    archive=$(realpath "$qt_setting")
    qt_root=$build/qt
    stamp=$build/qt.unpacked-from
    if [[ ! -f "$stamp" || "$(cat "$stamp")" != "$archive $(stat -c %s-%Y "$archive")" ]]; then
        if [[ -f "$archive.sha256" ]]; then
            expected=$(awk '{print $1}' "$archive.sha256")
            actual=$(sha256sum "$archive" | awk '{print $1}')
            if [[ "$expected" != "$actual" ]]; then
                echo "error: $archive does not match its sha256" >&2
                exit 1
            fi
        fi
        rm -rf "$qt_root" "$build/tree"
        mkdir -p "$qt_root"
        tar -C "$qt_root" -I zstd -xf "$archive"
        echo "$archive $(stat -c %s-%Y "$archive")" >"$stamp"
    fi
fi
qt_dir=$qt_root/qt6-mingw
qt_host=$qt_root/qt6-host
for folder in "$qt_dir/lib/cmake/Qt6" "$qt_host/lib/cmake"; do
    [[ -d "$folder" ]] || { echo "error: $folder is missing: not a Qt for MinGW with host tools" >&2; exit 1; }
done

echo "== Windows build"
# A tree configured against another Qt keeps that Qt's paths in its cache: it starts afresh.
toolchain=$qt_dir/lib/cmake/Qt6/qt.toolchain.cmake
if [[ -f "$build/tree/CMakeCache.txt" ]] && [[ "$toolchain" != \
    "$(sed -n 's/^CMAKE_TOOLCHAIN_FILE:[A-Z]*=//p' "$build/tree/CMakeCache.txt")" ]]; then
    rm -rf "$build/tree"
fi
# The preset builds against the Qt that VALDREMO_QT_ROOT names, with Qt's automatic inclusion
# of plugin targets on, which Debian's Qt 6.8 turns off by default: the deployment names the
# platform and style plugins' targets.
build_tree() { # FOLDER CMAKE_OPTION...
    local tree=$1
    shift
    VALDREMO_QT_ROOT=$qt_root cmake --preset windows -B "$tree" \
        -DCMAKE_CROSSCOMPILING_EMULATOR="$(command -v wine)" "$@" >/dev/null
    cmake --build "$tree" -j "$jobs"
}
# Where ccache is installed (the test command installs it), this build's compilations are cached
# from one run and one clone to the next; the second build below compiles everything again.
use_ccache "$root_dir"
build_tree "$build/tree" -DBUILD_TESTING=ON -DVALDREMO_BENCHMARKS=ON "${ccache_launcher[@]}"

echo "== Deployed folder, ZIP and MSI"
version=$(<"$build/tree/version")
packaging/windows/windows-deploy.sh "$build/tree" "$build"
zip=$build/Valdremo-$version-windows-x64.zip
msi=$build/Valdremo-$version-windows-x64.msi
[[ "${1:-}" == deploy ]] && exit 0

echo "== The same bytes from the same commit: the program and its packages built again"
# In another folder, later, in another time zone, locale and umask; without the tests.
rebuild_start=$SECONDS
again=$build/again
sleep 1
(
    umask 0027
    export TZ=Asia/Kathmandu LC_ALL=C.UTF-8
    # The build takes the time stamps from the commit itself.
    unset SOURCE_DATE_EPOCH
    rm -rf "$again"
    build_tree "$again/tree" -DBUILD_TESTING=OFF >/dev/null
    packaging/windows/windows-deploy.sh "$again/tree" "$again" >/dev/null
)
differences=$(diff -rq "$build/Valdremo" "$again/Valdremo" 2>&1 || true)
for package in "${zip##*/}" "${msi##*/}"; do
    cmp -s "$build/$package" "$again/$package" || differences+=$'\n'"$package differs"
done
if [[ -n "${differences//$'\n'/}" ]]; then
    echo "error: the second build of the same commit differs:" >&2
    echo "$differences" | sed '/^$/d; s/^/  /' >&2
    exit 1
fi
echo "The folder, the ZIP and the MSI built again are the same bytes ($((SECONDS - rebuild_start)) s)"
rm -rf "$again"

echo "== Wine prefix and display"
# An X server of its own.
stop_wine_and_display() {
    stop_wine
    stop_own_xvfb
}
trap stop_wine_and_display EXIT
start_own_xvfb

use_wine_prefix "$build/wine-prefix"
# The test programs find Qt's and the compiler's DLLs where they were built.
gcc_runtime=$(dirname "$(x86_64-w64-mingw32-g++-posix -print-libgcc-file-name)")
WINEPATH="$(windows_path "$qt_dir/bin");$(windows_path "$gcc_runtime");$(windows_path /usr/x86_64-w64-mingw32/lib)"
export WINEPATH
# Wine passes no QT_* variable from here to Windows programs: Qt Test's output and time-out go
# through the prefix's environment. A virtual desktop spares 2 s per closed window.
registry_set 'HKCU\Environment' QT_FORCE_STDERR_LOGGING 1
registry_set 'HKCU\Environment' QTEST_FUNCTION_TIMEOUT 60000
registry_set 'HKCU\Software\Wine\Explorer' Desktop Default
registry_set 'HKCU\Software\Wine\Explorer\Desktops' Default 1024x768
register_fonts
restart_wine
wine explorer /desktop=Default,1024x768 </dev/null >/dev/null 2>&1 &

echo "== Windows test suite under Wine"
ctest --test-dir "$build/tree" --output-on-failure

echo "== Benchmark under Wine: the window while another program holds the clipboard"
wine "$build/tree/busy_clipboard_pause.exe" </dev/null

echo "== Smoke run of the deployed program under Wine"
headers=$(x86_64-w64-mingw32-objdump -p "$build/Valdremo/Valdremo.exe")
grep -q 'Subsystem.*Windows GUI' <<<"$headers" \
    || { echo "error: Valdremo.exe is not a GUI executable" >&2; exit 1; }
# Without WINEPATH, as on a Windows machine where nothing but the folder is installed.
WINEPATH="" wine "$build/tree/windows_smoke_run.exe" "$(windows_path "$build/Valdremo/Valdremo.exe")" </dev/null

echo "== Third-party notices in the deployed folder and in the ZIP"
unzipped=$build/zip-check
rm -rf "$unzipped"
mkdir -p "$unzipped"
(cd "$unzipped" && cmake -E tar xf "$zip")
for folder in "$build/Valdremo" "$unzipped/Valdremo-$version-windows-x64"; do
    wine "$build/tree/windows_notices_check.exe" "$(windows_path "$folder")" </dev/null
    python3 packaging/windows/third_party_notices_check.py "$qt_dir" "$folder"
done
rm -rf "$unzipped"

echo "== The notices check's own test: it refuses each kind of fault in the notices"
python3 packaging/windows/third_party_notices_check_test.py "$qt_dir" "$build/Valdremo" -v
stop_wine

packaging/windows/windows-installer-test.sh "$build" "$qt_dir"
packaging/windows/windows-signing-test.sh "$build"
