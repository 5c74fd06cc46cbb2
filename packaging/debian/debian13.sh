#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs the test command's Linux parts (scripts/test.sh, without the Windows leg) on Debian 13,
# in a root that debootstrap makes in /var/cache/valdremo/debian13/root from the same archive as
# this machine's own apt sources. The root lives outside the checkout, so that every clone on the
# machine shares it: the next run, from any clone, only copies the project in again and builds
# what changed. A root that never finished, or that was made by another scripts/setup.sh (what
# it installs may differ), is made anew. Mounts live in a mount namespace of the run's own, so
# nothing stays mounted however it ends, and the tests run without a network, in a network
# namespace of their own, where no X server of this machine can be met. Runs as root or via
# sudo. VALDREMO_DEBIAN13_WORK names another folder for the root, for a second checkout that
# must not share it (two runs at once would each copy their project over the other's).
#   packaging/debian/debian13.sh                          the test command, as above
#   packaging/debian/debian13.sh package                  only the Debian package, into build/debian13/
#   packaging/debian/debian13.sh apt-repository-test URL  packaging/debian/apt-repository-test.sh in
#                                                         the root, on the last run's builds, with
#                                                         this machine's network, where URL's server
#                                                         runs
set -euo pipefail
cd "$(dirname "$0")/../.."
source scripts/common.sh
if [[ $EUID -ne 0 ]]; then
    exec sudo "$0" "$@"
fi
work=${VALDREMO_DEBIAN13_WORK:-/var/cache/valdremo/debian13}
root=$work/root
suite=trixie
start=$SECONDS

scripts/setup.sh --debian13

# The archive and its security updates as this machine's sources name them, never a host
# written here.
archive=$(debian_site "")
security=$(debian_site -security)
[[ -n "$archive" ]] || { echo "error: the apt sources name no Debian archive" >&2; exit 1; }

# What the root was made from: the suite, the archive and the package lists, which are
# scripts/setup.sh's and debian/control's Build-Depends (the rest of debian/control installs
# nothing).
lists=$({ cat scripts/setup.sh; sed -n '/^Build-Depends:/,/^[^ ]/{ /^Build-Depends:\|^ /p }' \
    debian/control; } | sha256sum | cut -d' ' -f1)
made_from="$suite $archive $security $lists"
if [[ "$(cat "$work/root.made" 2>/dev/null)" != "$made_from" ]]; then
    echo "== Debian 13 root: debootstrap $suite from $archive"
    rm -rf "$root" "$work/root.made"
    mkdir -p "$work"
    debootstrap --variant=minbase --components=main "$suite" "$root" "$archive" \
        >"$work/debootstrap.log" 2>&1 || { tail -n 20 "$work/debootstrap.log" >&2; exit 1; }
    {
        echo "deb $archive $suite main"
        echo "deb $archive $suite-updates main"
        [[ -n "$security" ]] && echo "deb $security $suite-security main"
    } >"$root/etc/apt/sources.list"
    echo "$made_from" >"$work/root.made"
fi

# The project as it stands here, its build folder left out; the root's own build folder stays,
# and everything else of the last run's copy goes.
echo "== Debian 13 root: the project copied in"
mkdir -p "$root/valdremo"
find "$root/valdremo" -mindepth 1 -maxdepth 1 ! -name build -exec rm -rf {} +
git ls-files -z --cached --others --exclude-standard \
    | tar --null -T - -cf - | tar -C "$root/valdremo" -xf -
# The Debian package is built from the committed files alone, as on this machine.
git archive --format=tar HEAD >"$root/valdremo-committed.tar"
cp /etc/resolv.conf "$root/etc/resolv.conf"

# In the root, with /proc, /sys and /dev mounted for it alone.
in_root() { # COMMAND...
    unshare --mount --propagation private "$@"
}
root_command() {
    printf 'mount -t proc proc %q/proc && mount --rbind /sys %q/sys && mount --rbind /dev %q/dev' \
        "$root" "$root" "$root"
    printf ' && exec chroot %q /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root' "$root"
    printf ' LANG=C.UTF-8 CI=%q VALDREMO_COMMITTED_TREE=/valdremo-committed.tar bash -c %q' \
        "${CI:-}" "cd /valdremo && $1"
}
if [[ "${1:-}" == apt-repository-test ]]; then
    address=${2:?apt-repository-test needs the address of the served releases}
    in_root bash -c "$(root_command "packaging/debian/apt-repository-test.sh $address \
        build/debian/valdremo_*~deb13.dsc")"
    exit 0
fi
echo "== Debian 13 root: packages"
in_root bash -c "$(root_command 'scripts/setup.sh --tests')"
if [[ "${1:-}" == package ]]; then
    in_root --net bash -c "$(root_command 'packaging/debian/debian-package.sh')"
    mkdir -p build/debian13
    cp "$root"/valdremo/build/debian/valdremo_*~deb13_amd64.deb build/debian13/
    exit 0
fi
echo "== Debian 13 root: the test command"
in_root --net bash -c "$(root_command 'scripts/test.sh')"
echo "== Debian 13 leg took $((SECONDS - start)) s"
