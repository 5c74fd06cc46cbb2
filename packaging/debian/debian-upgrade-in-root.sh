#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# What a user does to move from Debian 12 to 13 with Valdremo installed, inside the bookworm root
# of packaging/debian/debian-upgrade-test.sh, which copies it there and runs it: installs the release's
# keyring package and Valdremo, switches Debian's sources to trixie, then Valdremo's, and
# upgrades. BASE is the address where that test serves the release.
# Usage (in the root): debian-upgrade-in-root.sh BASE
set -euo pipefail
base=$1
export DEBIAN_FRONTEND=noninteractive
fail() { echo "error: Debian 12 to 13: $*" >&2; exit 1; }
# The source's address is the release's as this test serves it, which makes it differ from the
# one that the keyring package brings: dpkg keeps it (--force-confold) where, for a user, the two
# are the same and dpkg has nothing to ask.
apt_get() { apt-get -q -y -o Dpkg::Options::=--force-confdef -o Dpkg::Options::=--force-confold \
    "$@" >>/upgrade.log 2>&1 || { tail -n 30 /upgrade.log >&2; fail "apt-get $*"; }; }
mkdir /downloads
chown _apt /downloads
download() { # FILE
    /usr/lib/apt/apt-helper download-file "$base/current/$1" "/downloads/${1##*/}" >/dev/null \
        || fail "no $1 in the release"
}
sources=/etc/apt/sources.list.d/valdremo.sources
served_here() { sed -i "s|^URIs: .*|URIs: $base/current/apt|" "$sources"; }
installed_version() { # PACKAGE
    dpkg-query -W -f='${db:Status-Status} ${Version}' "$1" 2>/dev/null || true
}

echo "== Debian 12 to 13: the keyring package, then Valdremo, on Debian 12"
download SHA256SUMS
keyring=$(awk '{ print $2 }' /downloads/SHA256SUMS | grep -x 'valdremo-archive-keyring_.*~deb12_all\.deb') \
    || fail "the release's SHA256SUMS names no Debian 12 keyring package"
download "$keyring"
apt_get install "/downloads/$keyring"
served_here
apt_get update
apt_get install --no-install-recommends valdremo
bookworm_version=$(installed_version valdremo)
[[ "$bookworm_version" == "installed "*~deb12 ]] || fail "apt installed '$bookworm_version'"
echo "valdremo $bookworm_version"

echo "== Debian 12 to 13: Debian's sources switched to trixie, Valdremo's not yet"
sed -i 's/\bbookworm\b/trixie/' /etc/apt/sources.list
apt_get update
apt-get -q -s full-upgrade >/downloads/simulated 2>&1 || { cat /downloads/simulated >&2; fail "apt-get -s full-upgrade"; }
grep -q '^Remv valdremo ' /downloads/simulated \
    || { grep valdremo /downloads/simulated >&2; fail "apt would keep Debian 12's build"; }
echo "apt would remove Valdremo: $(grep '^Remv valdremo ' /downloads/simulated)"

echo "== Debian 12 to 13: Valdremo's source switched too, then apt-get full-upgrade"
cp /usr/share/valdremo-archive-keyring/valdremo-trixie.sources "$sources"
grep -qx 'Suites: trixie' "$sources" || fail "the keyring package's trixie source is not trixie's"
served_here
apt_get update
apt_get full-upgrade
trixie_version=$(installed_version valdremo)
[[ "$trixie_version" == "installed "*~deb13 ]] || fail "after the upgrade: valdremo '$trixie_version'"
keyring_version=$(installed_version valdremo-archive-keyring)
[[ "$keyring_version" == "installed "*~deb13 ]] \
    || fail "after the upgrade: valdremo-archive-keyring '$keyring_version'"
grep -qx VERSION_CODENAME=trixie /etc/os-release || fail "the root is not trixie"
echo "Debian 13, valdremo $trixie_version, valdremo-archive-keyring $keyring_version"
