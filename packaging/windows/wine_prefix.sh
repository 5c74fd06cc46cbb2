# SPDX-License-Identifier: MIT
# shellcheck shell=bash
# Sourced by the scripts that run Windows programs under Wine:
#   use_wine_prefix FOLDER        makes or starts the prefix in FOLDER; every later wine runs in it
#   windows_path PATH             the name that a Windows program gives the Linux PATH (Z:\...)
#   registry_set KEY NAME VALUE   sets a string value in the prefix's registry
#   register_fonts                gives the prefix the fonts that Qt's text needs
#   restart_wine                  makes every Wine process heed the settings made since the start
#   stop_wine                     ends the prefix's Wine processes

# This folder, whose named_font_copy.py the fonts are made with.
wine_prefix_scripts=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

windows_path() { printf 'Z:%s' "${1//\//\\}"; }

# No installer of Wine's own for .NET or a browser engine, and nothing written to the Linux
# desktop's menus for what a Windows installer registers. A Windows program finds only the DLLs
# beside it, as on a machine where nothing else is installed, until the caller sets WINEPATH.
# Wine's background processes start here, not under ctest or the caller's pipes, whose output
# they would hold open.
use_wine_prefix() { # FOLDER
    export WINEPREFIX=$1 WINEARCH=win64 WINEDEBUG=-all WINEPATH=
    export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
    mkdir -p "$WINEPREFIX"
    wineserver -p </dev/null >/dev/null 2>&1
    wine wineboot -i </dev/null >/dev/null 2>&1
}

registry_set() { # KEY NAME VALUE
    wine reg add "$1" /v "$2" /t REG_SZ /d "$3" /f </dev/null >/dev/null 2>&1
}

# A new prefix gives Qt no Tahoma (Windows' dialog font) and no Arial (the title's): Qt's text
# would come out in a serif fallback, and line edits' text not at all. DirectWrite sees only the
# fonts registered in the registry.
register_fonts() {
    local fonts=$WINEPREFIX/drive_c/windows/Fonts
    local font_registry='HKLM\Software\Microsoft\Windows NT\CurrentVersion\Fonts'
    mkdir -p "$fonts"
    cp /usr/share/wine/fonts/tahoma.ttf /usr/share/wine/fonts/tahomabd.ttf \
        /usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf \
        /usr/share/fonts/truetype/liberation/LiberationSans-Bold.ttf "$fonts/"
    registry_set "$font_registry" 'Tahoma (TrueType)' tahoma.ttf
    registry_set "$font_registry" 'Tahoma Bold (TrueType)' tahomabd.ttf
    registry_set "$font_registry" 'Liberation Sans (TrueType)' LiberationSans-Regular.ttf
    registry_set "$font_registry" 'Liberation Sans Bold (TrueType)' LiberationSans-Bold.ttf
    registry_set 'HKCU\Software\Wine\Fonts\Replacements' Arial 'Liberation Sans'
    # Qt's DirectWrite sees none of Wine's replacements, and takes a face by its full name: the
    # title's Arial is a copy of Liberation Sans named so, and the font table's Noto Sans a copy
    # whose regular face's full name is its family's, as Windows' own fonts have them.
    named_font_copy /usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf \
        "$fonts/arial.ttf" Arial Regular Arial
    named_font_copy /usr/share/fonts/truetype/liberation/LiberationSans-Bold.ttf \
        "$fonts/arialbd.ttf" Arial Bold 'Arial Bold'
    named_font_copy /usr/share/fonts/truetype/noto/NotoSans-Regular.ttf \
        "$fonts/notosans.ttf" 'Noto Sans' Regular 'Noto Sans'
    registry_set "$font_registry" 'Arial (TrueType)' arial.ttf
    registry_set "$font_registry" 'Arial Bold (TrueType)' arialbd.ttf
    registry_set "$font_registry" 'Noto Sans (TrueType)' notosans.ttf
}

# A copy of a font whose family, style and full name are those given: with Debian's fontTools,
# whichever python3 comes first on the PATH.
named_font_copy() { # SOURCE TARGET FAMILY STYLE FULL_NAME
    /usr/bin/python3 "$wine_prefix_scripts/named_font_copy.py" "$@"
}

stop_wine() {
    wineserver -k </dev/null >/dev/null 2>&1 || true
    wineserver -w </dev/null >/dev/null 2>&1 || true
}

# A new prefix's first processes started before its settings.
restart_wine() {
    stop_wine
    wineserver -p </dev/null >/dev/null 2>&1
    wine wineboot </dev/null >/dev/null 2>&1
}
