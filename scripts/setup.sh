#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs from Debian's packages what building and running need, and with one option more:
#   --tests        what the tests and the Debian package's build and checks need
#   --windows      what the Windows build and Wine need
#   --debian13     what makes the Debian 13 root of scripts/debian13.sh
#   --release      what scripts/release.sh and its test need beside the packages' builds
#   --screenshots  what scripts/screenshots.sh needs beside the Windows build's
# Does nothing slow when everything is already there. Runs as root or via sudo.
set -euo pipefail

packages=(g++ cmake ninja-build pkg-config qt6-base-dev qt6-base-private-dev libwayland-dev
    qt6-wayland qt6-translations-l10n fonts-liberation fonts-dejavu-core)
case "${1:-}" in
--tests) packages+=(xvfb xclip libxcb1-dev locales libc-l10n clang-format clang-tidy
    desktop-file-utils weston wl-clipboard xdotool mutter kwin-wayland dbus-daemon
    qt6-gtk-platformtheme ccache build-essential debhelper dpkg-dev lintian appstream man-db
    shellcheck fonts-noto-core fonts-cantarell autopkgtest)
    # Debian 13 is tested as a desktop user's machine: with the desktop's portals, and KDE's
    # Breeze style and Plasma's platform theme for Qt 6, which Debian 12 does not have. The
    # tests must take nothing of them but what they ask for.
    if grep -qx 'VERSION_ID="13"' /etc/os-release; then
        packages+=(xdg-desktop-portal xdg-desktop-portal-gtk kde-style-breeze plasma-integration)
    fi
    ;;
--windows) packages+=(g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix
    binutils-mingw-w64-x86-64 mingw-w64-tools wine64 wine fonts-wine xvfb zstd msitools wixl
    osslsigncode openssl python3 faketime zip python3-fonttools fonts-noto-core) ;;
--debian13) packages+=(debootstrap debian-archive-keyring util-linux git) ;;
--release) packages+=(apt-utils gnupg gpgv msitools python3 xz-utils git python3-jsonschema
    python3-yaml) ;;
--screenshots) packages+=(xvfb xdotool xclip imagemagick optipng) ;;
esac

as_root() {
    if [[ $EUID -eq 0 ]]; then "$@"; else sudo "$@"; fi
}

missing=()
for package in "${packages[@]}"; do
    if ! dpkg-query -W -f='${db:Status-Status}' "$package" 2>/dev/null | grep -qx installed; then
        missing+=("$package")
    fi
done
# Another apt may hold apt's or dpkg's lock (unattended upgrades on a new machine, say): then this
# says so and waits for it, up to ten minutes, instead of failing.
apt_get() {
    local report
    report=$(as_root env DEBIAN_FRONTEND=noninteractive apt-get -qq -o DPkg::Lock::Timeout=0 \
        "$@" 2>&1) && return 0
    if ! grep -q 'Could not get lock' <<<"$report"; then
        echo "$report" >&2
        return 1
    fi
    echo "Waiting for another apt to finish: $(grep -m 1 -o 'held by process.*' <<<"$report")"
    report=$(as_root env DEBIAN_FRONTEND=noninteractive apt-get -qq -o DPkg::Lock::Timeout=600 \
        "$@" 2>&1) || { echo "$report" >&2; return 1; }
}
if ((${#missing[@]})); then
    echo "Installing: ${missing[*]}"
    apt_get update
    apt_get install -y --no-install-recommends "${missing[@]}"
fi
