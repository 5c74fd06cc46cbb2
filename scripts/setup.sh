#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs from Debian's packages what building and running need, and with one option more:
#   --tests        what the tests and the Debian package's build and checks need
#   --windows      what the Windows build and Wine need
#   --debian13     what makes the Debian 13 root of packaging/debian/debian13.sh
#   --release      what packaging/release/release.sh and its test need beside the packages' builds
#   --screenshots  what scripts/screenshots.sh needs beside the Windows build's
# Does nothing slow when everything is already there. Runs as root or via sudo.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/common.sh

# What the build needs is debian/control's Build-Depends, the one list of it: dpkg-checkbuilddeps
# (dpkg-dev) tells whether any of it is missing, build-essential included, and apt installs what
# is (apt-get build-dep on this tree), each reading the field as dpkg does, alternatives,
# architecture qualifiers and build profiles included. Running adds Qt's Wayland platform.
build_depends_met() {
    command -v dpkg-checkbuilddeps >/dev/null && dpkg-checkbuilddeps >/dev/null 2>&1
}
packages=(qt6-wayland)
case "${1:-}" in
--tests) packages+=(xvfb xclip libxcb1-dev clang-format clang-tidy weston wl-clipboard xdotool
    mutter kwin-wayland dbus-daemon qt6-gtk-platformtheme ccache dpkg-dev lintian man-db
    shellcheck fonts-noto-core fonts-cantarell autopkgtest)
    # The checks' linter for the project's Python programs.
    packages+=(pyflakes3)
    # Where a session has no bus, the D-Bus library starts one through dbus-launch (dbus-x11),
    # which full desktops install: the tests run where it can.
    packages+=(dbus-x11)
    # Debian 13 is tested as a desktop user's machine: with the desktop's portals, and KDE's
    # Breeze style and Plasma's platform theme for Qt 6, which Debian 12 does not have. The
    # tests must take nothing of them but what they ask for.
    if [[ "$(os_release VERSION_ID)" == 13 ]]; then
        packages+=(xdg-desktop-portal xdg-desktop-portal-gtk kde-style-breeze plasma-integration)
    fi
    # The screen reader test: Orca, a window manager to give the window focus, and the speech
    # server that Debian 13's Orca needs to start speaking at all.
    packages+=(orca openbox)
    [[ "$(os_release VERSION_ID)" == 12 ]] || packages+=(speech-dispatcher)
    ;;
--windows) packages+=(g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix
    binutils-mingw-w64-x86-64 mingw-w64-tools wine64 wine fonts-wine xvfb zstd msitools wixl
    osslsigncode openssl python3 faketime zip python3-fonttools fonts-noto-core) ;;
--debian13) packages+=(debootstrap debian-archive-keyring util-linux git) ;;
--release) packages+=(apt-utils gnupg gpgv msitools python3 xz-utils git python3-jsonschema
    python3-yaml) ;;
--screenshots) packages+=(xvfb xdotool xclip imagemagick optipng) ;;
esac

updated=
if ! build_depends_met; then
    echo "Installing debian/control's Build-Depends"
    apt_get update
    updated=yes
    apt_get build-dep --no-install-recommends ./
    build_depends_met || { dpkg-checkbuilddeps >&2; exit 1; }
fi

missing=()
for package in "${packages[@]}"; do
    if ! dpkg-query -W -f='${db:Status-Status}' "$package" 2>/dev/null | grep -qx installed; then
        missing+=("$package")
    fi
done
if ((${#missing[@]})); then
    echo "Installing: ${missing[*]}"
    [[ -n "$updated" ]] || apt_get update
    apt_get install --no-install-recommends "${missing[@]}"
fi
# The screen reader test's session runs as a user of its own: Orca will not start beside another
# Orca of the same user, and must never meet a user's own.
if [[ "${1:-}" == --tests ]] && ! getent passwd valdremo-screen-reader >/dev/null; then
    as_root useradd --system --user-group --no-create-home --home-dir /nonexistent \
        --shell /usr/sbin/nologin valdremo-screen-reader
fi
