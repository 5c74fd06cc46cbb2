#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Proves packaging/release/release.sh on what the test command built, with a release key made for the run
# (Ed25519, in a keyring of the run's own) and the packages signed with the signing test's
# certificate: an older release, then this one published over it (--previous), then a next one
# over that, after a change of key (below). Then it checks
# the release as its users meet it: the checksums and their signature (sha256sum, gpgv), the
# Windows Package Manager's manifests against their schemas and the files, and the apt
# repository, served on 127.0.0.1 by a server of the run's own, on Debian 12 here and on Debian
# 13 in its root (packaging/debian/apt-repository-test.sh): install, upgrade, two refusals, purge; and a
# Debian 12 machine with Valdremo upgraded to Debian 13 (packaging/debian/debian-upgrade-test.sh).
# Run by .ci/run after packaging/debian/debian13.sh and scripts/test.sh with the Windows leg. Runs as root.
set -euo pipefail
cd "$(dirname "$0")/../.."
scripts/setup.sh --release
work=$PWD/build/release-test
root_build=${VALDREMO_DEBIAN13_WORK:-/var/cache/valdremo/debian13}/root/valdremo/build
schemas=$(realpath ../shared/winget-schemas/1.12.0)
rm -rf "$work"
mkdir -p "$work/served"
server=''
stop_server() {
    [[ -z "$server" ]] || kill "$server" 2>/dev/null || true
    gpgconf --homedir "$work/keyring" --kill all 2>/dev/null || true
}
trap stop_server EXIT

fail() {
    echo "error: release test: $*" >&2
    exit 1
}

echo "== Release: a key for this run"
(
    umask 077
    mkdir "$work/keyring" "$work/next-keyring" "$work/other-keyring"
    for keyring in keyring next-keyring other-keyring; do
        gpg --homedir "$work/$keyring" --batch --quiet --passphrase '' \
            --quick-gen-key "Valdremo release test ($keyring) <release@valdremo.invalid>" \
            ed25519 sign 2d
    done
    gpg --homedir "$work/keyring" --batch --export-secret-keys --armor >"$work/release-key.asc"
    gpg --homedir "$work/next-keyring" --batch --export-secret-keys --armor \
        >"$work/next-release-key.asc"
    for keyring in keyring next-keyring; do
        gpg --homedir "$work/$keyring" --batch --export --armor >"$work/$keyring.pub.asc"
        gpgconf --homedir "$work/$keyring" --kill all
    done
    cat "$work/keyring.pub.asc" "$work/next-keyring.pub.asc" >"$work/both-keys.pub.asc"
    gpgconf --homedir "$work/other-keyring" --kill all
)

# The packages as the test command left them: the Windows ones signed by the signing test, each
# Debian release's build, and that build under an older version number, to upgrade from.
version=$(<build/windows/tree/version)
mkdir "$work/packages" "$work/older-packages"
for package in build/windows/signing-test/signed/Valdremo-"$version"-windows-x64.{msi,zip}; do
    cp "$package" "$work/packages/"
    cp "$package" "$work/older-packages/"
done
cp build/debian/valdremo_*~deb12_amd64.deb "$root_build"/debian/valdremo_*~deb13_amd64.deb \
    "$work/packages/"
cp build/debian/older/*.deb "$root_build"/debian/older/*.deb "$work/older-packages/"

download_url=https://downloads.valdremo.invalid/valdremo
# A change of key: the older release is signed by the first key, and its keyring package carries
# that key alone; this release is still signed by it, and its keyring package (built by
# packaging/release/release.sh) carries the next key too; the next release is signed by the next key
# alone, and its keyring package carries that one only. A user who installed the older one
# reaches the next one with `apt-get update && apt-get upgrade` alone.
# The next release's Debian packages are this one's, repacked under a newer version, as the
# older ones are; each keyring package is numbered as its release's packages.
mkdir "$work/next-packages"
cp "$work/packages"/Valdremo-* "$work/next-packages/"
for package in "$work/packages"/valdremo_*.deb "$work/older-packages"/valdremo_*.deb; do
    release_version=$(dpkg-deb -f "$package" Version)
    debian_release=${release_version##*deb}
    if [[ "$package" == "$work/older-packages"/* ]]; then
        packaging/debian/debian-keyring-package.sh "$debian_release" "$work/keyring.pub.asc" \
            "$download_url" "$work/older-packages" "${release_version/+deb/~deb}" >/dev/null
        continue
    fi
    next_version=${release_version/-1~deb/-2~deb}
    dpkg-deb --raw-extract "$package" "$work/next-tree"
    sed -i "s/^Version: .*/Version: $next_version/" "$work/next-tree/DEBIAN/control"
    dpkg-deb --root-owner-group --build "$work/next-tree" \
        "$work/next-packages/valdremo_${next_version}_amd64.deb" >/dev/null
    rm -rf "$work/next-tree"
    packaging/debian/debian-keyring-package.sh "$debian_release" "$work/next-keyring.pub.asc" \
        "$download_url" "$work/next-packages" "$next_version" >/dev/null
done

release() { # OUT PACKAGES RELEASE_KEY RELEASE_OPTION...
    VALDREMO_QT_MINGW=$PWD/build/windows/qt VALDREMO_RELEASE_KEY=$3 \
        VALDREMO_DOWNLOAD_URL=$download_url \
        packaging/release/release.sh --out "$1" --packages "$2" "${@:4}" >"$work/${1##*/}.log" 2>&1 \
        || { cat "$work/${1##*/}.log" >&2; fail "packaging/release/release.sh --out ${1##*/} failed"; }
}
release_start=$SECONDS
release "$work/served/older" "$work/older-packages" "$work/release-key.asc"
VALDREMO_ARCHIVE_KEYS=$work/both-keys.pub.asc release "$work/served/current" "$work/packages" \
    "$work/release-key.asc" --previous "$work/served/older"
release "$work/served/next" "$work/next-packages" "$work/next-release-key.asc" \
    --previous "$work/served/current"
echo "== Release: the older release, this one over it, and the next one, in" \
    "$((SECONDS - release_start)) s"
current=$work/served/current
(cd "$current" && find . -type f -printf '%P %s\n' | sort)

echo "== Release: the checksums and their signature"
(cd "$current" && sha256sum --check SHA256SUMS)
gpg --dearmor <"$current/apt/valdremo.asc" >"$work/valdremo.gpg"
gpgv --keyring "$work/valdremo.gpg" "$current/SHA256SUMS.asc" "$current/SHA256SUMS"
for suite in bookworm trixie; do
    gpgv --keyring "$work/valdremo.gpg" "$current/apt/dists/$suite/Release.gpg" \
        "$current/apt/dists/$suite/Release" 2>/dev/null \
        || fail "dists/$suite/Release.gpg does not verify"
done
pooled=$(find "$current/apt/pool" -name '*.deb' -printf '%f\n' | sort | tr '\n' ' ')
echo "the pool keeps every version: $pooled"
[[ $(find "$current/apt/pool" -name '*.deb' | wc -l) == 8 ]] || fail "the pool lost a version"
for suite in bookworm:12 trixie:13; do
    keyring_keys=$(dpkg-deb --fsys-tarfile \
        "$current"/valdremo-archive-keyring_*~deb"${suite#*:}"_all.deb \
        | tar -xO ./usr/share/keyrings/valdremo-archive-keyring.asc | grep -c 'BEGIN PGP PUBLIC KEY')
    [[ $keyring_keys == 2 ]] || fail "the ${suite%:*} keyring package carries $keyring_keys keys, not both"
done
echo "both keyring packages carry the old key and the next one"
# lintian on the keyring package, which the Debian package's checks never build.
report=$(lintian --pedantic --display-info --display-experimental --fail-on error,warning \
    "$current"/valdremo-archive-keyring_*_all.deb 2>&1 | grep -v 'running with root privileges') \
    || true
report=$(grep -Ev '^N: [0-9]+ hints? overridden' <<<"$report" || true)
[[ -z "$report" ]] || { echo "$report" >&2; fail "lintian reports tags on the keyring packages"; }
echo "lintian: no tag on the keyring packages"

echo "== Release: the bills of materials, against SPDX 2.3's schema and the packages"
spdx_schema=$(realpath ../shared/spdx-schema/2.3/spdx-schema.json)
/usr/bin/python3 packaging/release/check_release_sbom.py "$current" "$spdx_schema"
/usr/bin/python3 packaging/release/check_release_sbom_test.py "$current" "$spdx_schema"
packaging/release/release-stale-qt-test.sh "$work" "$work/packages" "$work/release-key.asc"

echo "== Release: the Windows Package Manager's manifests"
/usr/bin/python3 packaging/release/check_winget_manifests.py "$current/winget" "$schemas" "$current"

# Two releases that apt must refuse: one whose Packages (and its by-hash copies) was altered
# after signing, and one whose Release another key signed.
# Both are the next release's, signed by the key that the user's keyring package holds by then.
next=$work/served/next
cp -a "$next" "$work/served/altered-packages"
for suite in bookworm trixie; do
    index=$work/served/altered-packages/apt/dists/$suite/main/binary-amd64
    sed -i 's/^\(Version: .*\)-1\([+~]deb\)/\1-2\2/' "$index/Packages"
    xz -9 --keep --threads=1 --force "$index/Packages"
    for file in Packages Packages.xz; do
        sum256=$(sha256sum "$next/apt/dists/$suite/main/binary-amd64/$file" | cut -d' ' -f1)
        sum512=$(sha512sum "$next/apt/dists/$suite/main/binary-amd64/$file" | cut -d' ' -f1)
        cp "$index/$file" "$index/by-hash/SHA256/$sum256"
        cp "$index/$file" "$index/by-hash/SHA512/$sum512"
    done
done
cp -a "$next" "$work/served/other-key"
for suite in bookworm trixie; do
    dists=$work/served/other-key/apt/dists/$suite
    rm "$dists/InRelease" "$dists/Release.gpg"
    gpg --homedir "$work/other-keyring" --batch --quiet --digest-algo SHA512 --clearsign \
        --output "$dists/InRelease" "$dists/Release"
    gpg --homedir "$work/other-keyring" --batch --quiet --digest-algo SHA512 --detach-sign \
        --armor --output "$dists/Release.gpg" "$dists/Release"
done
gpgconf --homedir "$work/other-keyring" --kill all

echo "== Release: served on 127.0.0.1"
/usr/bin/python3 -u -m http.server --bind 127.0.0.1 --directory "$work/served" 0 \
    </dev/null >"$work/server.log" 2>&1 &
server=$!
port=''
for _ in $(seq 100); do
    port=$(sed -n 's/^Serving HTTP on 127\.0\.0\.1 port \([0-9]*\).*/\1/p' "$work/server.log")
    [[ -n "$port" ]] && break
    sleep 0.1
done
[[ -n "$port" ]] || { cat "$work/server.log" >&2; fail "the server did not start"; }
address=http://127.0.0.1:$port

apt_start=$SECONDS
packaging/debian/apt-repository-test.sh "$address" build/debian/valdremo_*~deb12.dsc
packaging/debian/debian13.sh apt-repository-test "$address"
echo "== Release: apt on both releases took $((SECONDS - apt_start)) s"
# A Debian 12 machine with Valdremo upgraded to Debian 13, with Valdremo's source switched.
packaging/debian/debian-upgrade-test.sh "$address"
