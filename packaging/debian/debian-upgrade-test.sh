#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Upgrades a Debian 12 machine that has Valdremo to Debian 13, as its user does, from the release
# that packaging/release/release-test.sh serves under BASE_URL: in a root that debootstrap made of bookworm,
# the release's Debian 12 keyring package installed, then Valdremo from its apt repository's
# bookworm suite; then Debian's own sources switched to trixie, with which apt would remove
# Valdremo (Debian 12's build depends on Debian 12's Qt); then Valdremo's source switched too,
# with the one command that the README gives, and `apt-get full-upgrade`, which must end with
# Valdremo's and its keyring's Debian 13 builds installed. The root is made anew for each run, from a
# bookworm minbase kept in a tar beside the Debian 13 root (the folder VALDREMO_DEBIAN13_WORK
# names), and its mounts live in a mount namespace of the run's own. Runs as root.
# Usage: packaging/debian/debian-upgrade-test.sh BASE_URL
set -euo pipefail
cd "$(dirname "$0")/../.."
source scripts/common.sh
base=${1:?the address under which the releases are served}
work=${VALDREMO_DEBIAN13_WORK:-/var/cache/valdremo/debian13}
root=$work/upgrade-root
start=$SECONDS

# debootstrap, as the Debian 13 root's script has it.
scripts/setup.sh --debian13

# The archive as this machine's sources name it, never a host written here.
archive=$(debian_site "")
security=$(debian_site -security)
[[ -n "$archive" ]] || { echo "error: the apt sources name no Debian archive" >&2; exit 1; }

minbase=$work/bookworm-minbase.tar
if [[ "$(cat "$minbase.made" 2>/dev/null)" != "$archive" ]]; then
    echo "== Debian 12 to 13: debootstrap bookworm from $archive"
    rm -rf "$root" "$minbase" "$minbase.made"
    mkdir -p "$root"
    debootstrap --variant=minbase --components=main bookworm "$root" "$archive" \
        >"$work/upgrade-debootstrap.log" 2>&1 \
        || { tail -n 20 "$work/upgrade-debootstrap.log" >&2; exit 1; }
    tar -C "$root" -cf "$minbase" .
    echo "$archive" >"$minbase.made"
fi
rm -rf "$root"
mkdir -p "$root"
tar -C "$root" -xf "$minbase"
cp /etc/resolv.conf "$root/etc/resolv.conf"
{
    echo "deb $archive bookworm main"
    echo "deb $archive bookworm-updates main"
    [[ -n "$security" ]] && echo "deb $security bookworm-security main"
} >"$root/etc/apt/sources.list"

# What the user does, in the root. The .sources files are the release's own; their address is
# this test's server's here.
cp packaging/debian/debian-upgrade-in-root.sh "$root/upgrade.sh"
unshare --mount --propagation private bash -c "$(printf \
    'mount -t proc proc %q/proc && mount --rbind /sys %q/sys && mount --rbind /dev %q/dev && exec chroot %q /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LANG=C.UTF-8 bash /upgrade.sh %q' \
    "$root" "$root" "$root" "$root" "$base")"
rm -rf "$root"
echo "== Debian 12 to 13 took $((SECONDS - start)) s"
