# SPDX-License-Identifier: MIT
# shellcheck shell=bash
# Sourced by scripts/release.sh, for the Qt for MinGW that the Windows packages carry:
#   release_qt_folder SETTING WORK   sets release_qt to the qt6-mingw folder of SETTING, which is
#                                    VALDREMO_QT_MINGW's: a folder laid out as the archive
#                                    unpacks, or the .tar.zst itself, whose parts that the
#                                    release reads are unpacked into WORK

release_qt_folder() { # SETTING WORK
    local setting=$1 work=$2
    if [[ -d "$setting" ]]; then
        release_qt=$(realpath "$setting")/qt6-mingw
    elif [[ -f "$setting" ]]; then
        rm -rf "$work"
        mkdir -p "$work"
        tar -C "$work" -I zstd -xf "$setting" --wildcards 'qt6-mingw/bin/*.dll' \
            'qt6-mingw/plugins/*' 'qt6-mingw/sbom/*' 'qt6-mingw/patches/*' 'qt6-mingw/licenses/*' \
            || { echo "error: release: cannot unpack the Qt of $setting" >&2; exit 1; }
        release_qt=$work/qt6-mingw
    else
        echo "error: release: VALDREMO_QT_MINGW names no Qt for MinGW (folder or .tar.zst):" \
            "'$setting'" >&2
        exit 1
    fi
    [[ -f "$release_qt/patches/applied-fixes.txt" ]] || {
        echo "error: release: $release_qt has no patches/applied-fixes.txt, the record of its source" >&2
        exit 1
    }
}
