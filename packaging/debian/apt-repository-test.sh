#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs Valdremo from its apt repository as a user of this Debian release would, from the
# releases that packaging/release/release-test.sh serves under BASE_URL: the older release's keyring
# package installed from its .deb, `apt-get update` and `apt-get install valdremo`, then
# `apt-get update && apt-get upgrade` from the current release, which published itself over the
# older and whose keyring package carries a next key too, and again from the next release,
# signed by that next key alone. Then what the package installed is checked (its menu entry,
# AppStream metadata and manual pages, and the package's own as-installed test, which starts the
# program and closes it on an X server of its own); a repository
# whose Packages was altered, and one whose Release another key signed, are each refused by
# `apt-get update`, with nothing taken from them; and last `apt-get purge` of both packages
# leaves nothing behind. Runs as root, on a machine where no valdremo package is installed.
# Usage: packaging/debian/apt-repository-test.sh BASE_URL SOURCE_PACKAGE.dsc
set -euo pipefail
cd "$(dirname "$0")/../.."
source scripts/common.sh
base=${1:?the address under which the releases are served}
source_package=$(realpath "${2:?the source package (.dsc)}")
suite=$(os_release VERSION_CODENAME)
work=$(mktemp -d)
# apt downloads as its own user, _apt, which must be able to write where it downloads to.
downloads=$work/downloads
chmod 711 "$work"
mkdir "$downloads"
chown _apt "$downloads"
# The keyring package's own source.
sources=/etc/apt/sources.list.d/valdremo.sources
keyring_keys=/usr/share/keyrings/valdremo-archive-keyring.asc
release=$(os_release VERSION_ID)

fail() {
    echo "error: apt repository on $suite: $*" >&2
    exit 1
}
installed_here=
clean_up() {
    # A run that failed on the way leaves no package behind, which would make the next run skip.
    if [[ -n "$installed_here" ]]; then
        for package in valdremo valdremo-archive-keyring autopkgtest-satdep; do
            if dpkg-query -W "$package" >/dev/null 2>&1; then
                apt_get purge "$package" >/dev/null 2>&1 || true
            fi
        done
    fi
    rm -f "$sources"
    rm -rf "$work" /var/lib/apt/lists/127.0.0.1*
}
trap clean_up EXIT
# The test installs into this machine's own system: a second run at the same time, from another
# checkout, waits for the first to end.
exec {lock}>/var/tmp/valdremo-apt-repository-test.lock
if ! flock --nonblock "$lock"; then
    echo "Waiting for another apt repository test to finish on this machine"
    flock "$lock"
fi
for package in valdremo valdremo-archive-keyring; do
    if dpkg-query -W -f='${db:Status-Status}' "$package" 2>/dev/null | grep -qx installed; then
        echo "== apt repository on $suite: skipped, a $package package is installed already"
        exit 0
    fi
done

# apt reads only Valdremo's source here: nothing else of the machine is updated or upgraded,
# and the lists of its other sources stay. It downloads the packages into a cache of this run's
# own: apt takes a .deb that its cache already holds under the same name and size without
# checking its hash, and a package of an earlier run, with other keys or another build under
# the same version, would be installed instead of this release's.
only_ours=(-o Dir::Etc::SourceList="$sources" -o Dir::Etc::SourceParts="$work/no-parts"
    -o APT::Get::List-Cleanup=false -o Dir::Cache::Archives="$work/archives")
mkdir "$work/no-parts" "$work/archives" "$work/archives/partial"
chown _apt "$work/archives/partial"
apt_ours() { apt_get "${only_ours[@]}" "$@"; }
installed_version() { dpkg-query -W -f='${Version}' valdremo 2>/dev/null; }
download() { # NAME FILE
    /usr/lib/apt/apt-helper download-file "$base/$1/$2" "$downloads/$2" >/dev/null \
        || fail "no $2 in $1"
}
# The keyring package's source names the address where each release is published over the
# previous one; this test's server serves each release in a folder of its own, so the address is
# set to that folder's, as a publication at the same address would change what it serves.
use_release() { # NAME
    sed -i "s|^URIs: .*|URIs: $base/$1/apt|" "$sources"
    rm -rf /var/lib/apt/lists/127.0.0.1*
}
keys_carried() { grep -c 'BEGIN PGP PUBLIC KEY BLOCK' "$keyring_keys"; }
# What a refusal needs to be understood: the keys that apt was given, and the key that signed
# what it refused.
report_keys() { # RELEASE
    local home=$work/gnupg
    [[ -d "$home" ]] || mkdir -m 700 "$home"
    echo "the keyring holds:" >&2
    gpg --homedir "$home" --batch --show-keys --with-colons "$keyring_keys" 2>&1 \
        | awk -F: '$1 == "fpr" { print "  " $10 }' >&2
    echo "$1's InRelease is signed by:" >&2
    /usr/lib/apt/apt-helper download-file "$base/$1/apt/dists/$suite/InRelease" \
        "$downloads/InRelease" >/dev/null 2>&1 \
        && gpg --homedir "$home" --batch --list-packets "$downloads/InRelease" 2>&1 \
        | grep -E 'signature packet|issuer fpr' >&2
}

echo "== apt repository on $suite: the keyring package, as a user installs it first"
download older SHA256SUMS
keyring_package=$(awk '{ print $2 }' "$downloads/SHA256SUMS" \
    | grep -x "valdremo-archive-keyring_.*~deb${release}_all\.deb") \
    || fail "the older release's SHA256SUMS names no keyring package for Debian $release"
download older "$keyring_package"
installed_here=yes
apt_get install "$downloads/$keyring_package" || fail "apt-get install $keyring_package failed"
use_release older
cat "$sources"
echo "its keyring carries $(keys_carried) key"

echo "== apt repository on $suite: apt-get install valdremo"
apt_ours update || fail "apt-get update failed"
apt_ours install valdremo || fail "apt-get install valdremo failed"
older=$(installed_version)
# The version that the source package builds is this release's; the older one sorts below it.
expected=$(sed -n 's/^Version: //p' "$source_package")
dpkg --compare-versions "$older" lt "$expected" \
    || fail "apt installed $older, not an older release's version than $expected"
echo "installed $older"

echo "== apt repository on $suite: apt-get update && apt-get upgrade"
use_release current
apt_ours update || fail "apt-get update failed"
apt_ours upgrade || fail "apt-get upgrade failed"
current=$(installed_version)
[[ "$current" == "$expected" ]] || fail "apt-get upgrade left $current, not $expected"
(($(keys_carried) == 2)) || fail "the keyring package carries $(keys_carried) keys, not the next one too"
echo "upgraded $older to $current, and the keyring package to one that carries the next key too"

echo "== apt repository on $suite: apt-get update && apt-get upgrade to the next release"
use_release next
apt_ours update \
    || { report_keys next; fail "apt-get update refused the next release, signed by the next key"; }
apt_ours upgrade || fail "apt-get upgrade failed"
next=$(installed_version)
dpkg --compare-versions "$next" gt "$current" || fail "apt-get upgrade left $next"
(($(keys_carried) == 1)) || fail "the next keyring package carries $(keys_carried) keys, not one"
echo "upgraded $current to $next, signed by the next key alone"

echo "== apt repository on $suite: what the package installed"
desktop-file-validate /usr/share/applications/valdremo.desktop
cmake -DMETAINFO=/usr/share/metainfo/org.valdremo.valdremo.metainfo.xml \
    -P packaging/linux/check_metainfo.cmake
for page in /usr/share/man/man1/Valdremo.1.gz /usr/share/man/fr/man1/Valdremo.1.gz; do
    warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$page" 2>&1 >/dev/null)
    [[ -z "$warnings" ]] || { echo "$warnings" >&2; fail "man -l $page"; }
    LC_ALL=C.UTF-8 MANWIDTH=80 man -E UTF-8 -l "$page" 2>/dev/null | grep -q Valdremo \
        || fail "man -l $page shows nothing"
done
echo "man -l renders both manual pages"
# The package's own as-installed test, on the package that apt installed, from the source
# package's debian/ folder alone, as a repack of the source without the project's scripts has it.
dpkg-source -x "$source_package" "$work/source" >/dev/null
mkdir "$work/debian-only"
mv "$work/source/debian" "$work/debian-only/"
# Its apt waits for another apt's lock, as apt_get does, instead of failing the test at once.
echo 'DPkg::Lock::Timeout "600";' >"$work/apt.conf"
tested=$(APT_CONFIG=$work/apt.conf autopkgtest --no-built-binaries "$work/debian-only/" -- null 2>&1) \
    || { echo "$tested" >&2; fail "autopkgtest failed"; }
grep -E '^(smoke|the window|the program) ' <<<"$tested" | uniq

for refused in altered-packages other-key; do
    echo "== apt repository on $suite: apt-get update refuses the release with $refused"
    use_release "$refused"
    if apt-get -q "${only_ours[@]}" update >"$work/apt.log" 2>&1; then
        cat "$work/apt.log" >&2
        fail "apt-get update took the release with $refused"
    fi
    grep -E '^(E|W): ' "$work/apt.log" | sed "s|$base/||" | head -n 3
    # Nothing of it is known: no version of valdremo but the one installed.
    candidates=$(apt-cache "${only_ours[@]}" madison valdremo)
    [[ -z "$candidates" ]] || { echo "$candidates" >&2; fail "apt knows packages from $refused"; }
    [[ "$(installed_version)" == "$next" ]] || fail "the installed version changed"
done

echo "== apt repository on $suite: apt-get purge"
mapfile -t installed < <(dpkg -L valdremo valdremo-archive-keyring | grep -v '^/\.$')
apt_ours purge valdremo valdremo-archive-keyring || fail "apt-get purge failed"
installed_here=
left=()
for path in "${installed[@]}"; do
    # Folders that other packages share stay, as they should; the packages' own go.
    if [[ -f "$path" || -L "$path" ]] || [[ -d "$path" && "$path" == */valdremo* ]]; then
        left+=("$path")
    fi
done
((${#left[@]} == 0)) || { printf 'left behind: %s\n' "${left[@]}" >&2; fail "purge left files"; }
for package in valdremo valdremo-archive-keyring; do
    dpkg-query -W "$package" >/dev/null 2>&1 && fail "dpkg still knows $package after the purge"
done
echo "purged: none of their ${#installed[@]} paths is left, and dpkg no longer knows them"
