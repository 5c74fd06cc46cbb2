#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Makes the screenshots in docs/images: the real program's window, with a file chosen through its
# own dialog, on Linux (X11, under an Xvfb of its own) and, when VALDREMO_QT_MINGW names a Qt
# for MinGW, the deployed Windows program under Wine in the Windows 10 style and in the Windows
# 11 style, light and dark. Each grab is the window alone, as optimised PNG. No test runs it.
# Usage: scripts/screenshots.sh [OUTPUT_DIR]      (default docs/images)
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/common.sh
root_dir=$PWD
output=$(realpath -m "${1:-docs/images}")
work=$root_dir/build/screenshots

scripts/setup.sh --screenshots
mkdir -p "$output"
rm -rf "$work"
mkdir -p "$work/home/Documents"
# A name with accents and a dash, of a size that shows "Ko", in the Documents folder of a user's
# home: the program runs with $work/home in place of /home/camille (below), so that the path it
# shows is one a user has, not this build folder's.
file_name="Été 2024 – rapport final.txt"
head -c 1536 /dev/zero | tr '\0' 'x' >"$work/home/Documents/$file_name"
user_home=/home/camille
chosen=$user_home/Documents/$file_name

source scripts/own_xvfb.sh
source packaging/windows/wine_prefix.sh
program_pid=
stop_all() {
    [[ -n "$program_pid" ]] && kill "$program_pid" 2>/dev/null
    if [[ -n "${WINEPREFIX:-}" ]]; then
        stop_wine
    fi
    stop_own_xvfb
}
trap stop_all EXIT
start_own_xvfb

# Waits for a window whose title is TITLE and prints its X id.
window_titled() { # TITLE
    for _ in $(seq 300); do
        local id
        id=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1)
        [[ -n "$id" ]] && { echo "$id"; return 0; }
        sleep 0.1
    done
    echo "error: no window '$1' appeared" >&2
    return 1
}

# Presses "Sélectionner un fichier", which has the focus when the window first gets it, puts
# the chosen file's path into the dialog's file-name field, where its focus is, and opens it;
# then grabs the window once its fields show the file.
choose_and_grab() { # PATH_AS_TYPED PNG
    local window dialog
    window=$(window_titled Valdremo)
    xdotool windowfocus --sync "$window"
    sleep 0.5
    xdotool key --clearmodifiers space
    dialog=$(window_titled 'Sélectionner un fichier')
    # xdotool types no capital letter with an accent: the path goes through the clipboard. xclip
    # serves it until the X server ends, and would then say so.
    printf '%s' "$1" | xclip -selection clipboard -i 2>/dev/null
    xdotool windowfocus --sync "$dialog"
    sleep 0.5
    xdotool key ctrl+v
    sleep 0.5
    xdotool key Return
    for _ in $(seq 100); do
        xdotool search --onlyvisible --name '^Sélectionner un fichier$' >/dev/null 2>&1 || break
        sleep 0.1
    done
    sleep 1
    # The window's own area of the screen, as a user sees it.
    eval "$(xdotool getwindowgeometry --shell "$window")"
    import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage "png:$2"
    optipng -quiet -o5 -strip all "$2"
    echo "$2 ($(stat -c %s "$2") bytes)"
}

echo "== Linux"
use_ccache "$root_dir"
cmake --preset release "${ccache_launcher[@]}" >/dev/null
cmake --build build/app >/dev/null
# In a mount namespace of its own, where /home holds that user's home alone; started here, not
# in as_root's subshell, so that program_pid is the program's own.
# shellcheck disable=SC2016 # the inner shell's own arguments
"${root_command[@]}" unshare --mount --propagation private sh -c \
    'mount -t tmpfs tmpfs /home && mkdir "$2" && mount --bind "$1" "$2" && shift 2 && exec "$@"' \
    - "$work/home" "$user_home" env QT_QPA_PLATFORM=xcb HOME="$user_home" XDG_RUNTIME_DIR="" \
    build/app/Valdremo </dev/null >/dev/null 2>&1 &
program_pid=$!
choose_and_grab "$chosen" "$output/linux.png"
kill "$program_pid"
wait "$program_pid" 2>/dev/null || true
program_pid=

if [[ -z "${VALDREMO_QT_MINGW:-}" ]]; then
    echo "== Windows skipped: VALDREMO_QT_MINGW names no Qt for MinGW"
    exit 0
fi
echo "== Windows"
packaging/windows/windows.sh deploy >/dev/null
use_wine_prefix "$work/wine-prefix"
register_fonts
restart_wine
# The file in the prefix's own C: drive, where a Windows user keeps documents.
documents=$WINEPREFIX/drive_c/users/Public/Documents
mkdir -p "$documents"
cp "$work/home/Documents/$file_name" "$documents/"
windows_chosen="C:\\users\\Public\\Documents\\$file_name"
personalize='HKCU\Software\Microsoft\Windows\CurrentVersion\Themes\Personalize'
# Wine reports Windows 7 to 10, where Qt takes the Windows 10 style; Windows 11's is asked for.
for look in "windows10 1" "windows11-light 1 -style windows11" "windows11-dark 0 -style windows11"; do
    read -r name light arguments <<<"$look"
    wine reg add "$personalize" /v AppsUseLightTheme /t REG_DWORD /d "$light" /f \
        </dev/null >/dev/null 2>&1
    # shellcheck disable=SC2086 # the style's arguments, split on purpose
    wine build/windows/Valdremo/Valdremo.exe $arguments </dev/null >/dev/null 2>&1 &
    program_pid=$!
    choose_and_grab "$windows_chosen" "$output/$name.png"
    kill "$program_pid"
    wait "$program_pid" 2>/dev/null || true
    program_pid=
    stop_wine
done
