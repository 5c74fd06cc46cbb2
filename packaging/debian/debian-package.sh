#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds Valdremo's Debian package for the Debian release of this machine, VERSION~debNN, from
# the committed files only (`git archive HEAD`, or the tar that VALDREMO_COMMITTED_TREE names),
# made that release's build by packaging/debian/debian-rebuild.sh, as a user without root: the source
# package and the binary package, with the tests that need no display server. Puts them in
# build/debian/.
#
# With --check, also: the package's dependency on the Qt ABI it was built with, and a program
# without RPATH or RUNPATH; lintian on the upload, experimental tags included; on Debian 13, the
# committed tree itself, as Debian would build it, lintian-clean too; a second build of the same
# version in the C locale, which must give the same bytes; and the package under the previous
# release's version, in build/debian/older/, from which packaging/debian/apt-repository-test.sh upgrades
# through the apt repository. Two runs at once take turns.
set -euo pipefail
cd "$(dirname "$0")/../.."
source scripts/common.sh
check=
if [[ "${1:-}" == --check ]]; then
    check=yes
fi
project=$PWD
out=$project/build/debian

release=$(os_release VERSION_ID)
case $release in
12 | 13) ;;
*) echo "error: Debian $release is neither Debian 12 nor 13" >&2; exit 1 ;;
esac

# Root builds as nobody, in folders of nobody's own; anyone else builds as themselves.
as_builder() {
    if [[ $EUID -eq 0 ]]; then
        setpriv --reuid=nobody --regid=nogroup --clear-groups env HOME="$work/home" "$@"
    else
        "$@"
    fi
}

# Every build runs in the same folder, so that the compile cache serves each one, whichever
# clone it comes from: a second run at the same time (another checkout, or a package build beside
# a test run) waits for the first to end instead of taking the folder from under it.
work=/var/tmp/valdremo-debian-package-$EUID
exec {lock}>"$work.lock"
if ! flock --nonblock "$lock"; then
    echo "Waiting for another package build to finish with $work"
    flock "$lock"
fi
rm -rf "$work"
mkdir -m 755 "$work"
trap 'rm -rf "$work"' EXIT
mkdir "$work/home" "$work/tree"
if [[ -n "${VALDREMO_COMMITTED_TREE:-}" ]]; then
    tar -C "$work/tree" -xf "$VALDREMO_COMMITTED_TREE"
else
    git archive --format=tar HEAD | tar -C "$work/tree" -xf -
fi
# The tree as committed, which Debian would build, beside this release's build of it.
cp -a "$work/tree" "$work/committed-tree"
"$work/tree/packaging/debian/debian-rebuild.sh" "$release" "$work/tree"
[[ $EUID -ne 0 ]] || chown -R nobody:nogroup "$work"
field() { dpkg-parsechangelog -l "$work/tree/debian/changelog" -S "$1"; }
version=$(field Version)
upstream=${version%-*}
epoch=$(field Timestamp)
# Every file dated as the changelog's newest entry, so that no build depends on when it was made.
export SOURCE_DATE_EPOCH=$epoch
source=valdremo-$upstream

# The upstream tarball, the same bytes from the same tree.
as_builder tar -C "$work/tree" --sort=name --mtime="@$epoch" --owner=0 --group=0 \
    --numeric-owner --exclude=./debian --transform="s,^\.,$source," -cf - . \
    | as_builder xz -9 -T1 >"$work/valdremo_$upstream.orig.tar.xz"

# build RESULTS TREE DPKG_BUILDPACKAGE_OPTIONS...: $work/TREE built in $work/build, what the
# build made moved to $work/RESULTS. Compilations are cached by ccache where it is installed
# (use_ccache, its launcher given to CMake through the environment, which dh_auto_configure
# passes on), unless VALDREMO_NO_CACHE is set; root's builder, nobody, keeps its cache here.
cache=/var/cache/valdremo/ccache-debian$release
launcher=()
if [[ -z "${VALDREMO_NO_CACHE:-}" ]]; then
    use_ccache "$work/build"
    if ((${#ccache_launcher[@]})); then
        launcher=(CMAKE_CXX_COMPILER_LAUNCHER=ccache)
        if [[ $EUID -eq 0 ]]; then
            mkdir -p "$cache" && chown nobody:nogroup "$cache"
            export CCACHE_DIR=$cache
        fi
    fi
fi
build() {
    local folder=$1 tree=$work/build/$source
    as_builder mkdir -p "$tree" "$work/$folder"
    as_builder cp -a "$work/$2/." "$tree/"
    as_builder ln -s "../valdremo_$upstream.orig.tar.xz" "$work/build/"
    as_builder find "$tree" -exec touch -h -d "@$epoch" {} +
    shift 2
    local began=$SECONDS
    (cd "$tree" \
        && as_builder env "${launcher[@]}" DEB_BUILD_OPTIONS="${DEB_BUILD_OPTIONS:-} parallel=$(nproc)" \
            dpkg-buildpackage --no-sign "$@" >"$work/$folder.log" 2>&1) \
        || { tail -n 60 "$work/$folder.log" >&2; echo "error: the build in $folder failed" >&2; exit 1; }
    echo "built in $((SECONDS - began)) s"
    find "$work/build" -maxdepth 1 -type f -exec mv {} "$work/$folder/" \;
    as_builder ln -s "../valdremo_$upstream.orig.tar.xz" "$work/$folder/"
    rm -rf "$work/build"
}

deb=valdremo_${version}_$(dpkg-architecture -qDEB_HOST_ARCH).deb
(cd "$work/tree" && dpkg-checkbuilddeps) || exit 1

echo "== Debian $release package $version: source and binary, with the tests"
start=$SECONDS
build first tree --build=full
build_seconds=$((SECONDS - start))
rm -rf "$out"
mkdir -p "$out"
find "$work/first" -maxdepth 1 -type f -exec cp {} "$out/" \;
cp "$work/valdremo_$upstream.orig.tar.xz" "$out/"
grep -E '^(1?[0-9]+% tests passed|Total Tests)' "$work/first.log" || true

if [[ -z "$check" ]]; then
    echo "$out/$deb: $(stat -c %s "$out/$deb") bytes, built in $build_seconds s"
    exit 0
fi

echo "== What the package depends on, and what its program looks for"
# Built with Qt 6.4, whose private API the program uses, it depends on exactly that Qt, as
# libqt6core6 provides its ABI here; built with Qt 6.5 or later, on no Qt ABI at all, so that a
# Qt update of the release keeps it installed.
depends=$(dpkg-deb -f "$out/$deb" Depends)
if dpkg --compare-versions "$(dpkg-query -W -f='${Version}' qt6-base-dev)" lt 6.5~; then
    qt_abi=$(dpkg-query -W -f='${Provides}\n' 'libqt6core6*' | grep -o 'qt6-base[a-z-]*abi [^,]*')
    [[ -n "$qt_abi" && ", $depends," == *", $qt_abi,"* ]] \
        || { echo "error: Depends ($depends) does not name $qt_abi" >&2; exit 1; }
elif [[ "$depends" == *qt6-base*abi* ]]; then
    echo "error: Depends ($depends) names a Qt ABI, which Qt's public API needs not" >&2
    exit 1
fi
echo "Depends: $depends"
dpkg-deb -x "$out/$deb" "$work/contents"
if readelf --dynamic "$work/contents/usr/bin/Valdremo" | grep -E '\((RPATH|RUNPATH)\)'; then
    echo "error: /usr/bin/Valdremo carries a search path of its own" >&2
    exit 1
fi
echo "/usr/bin/Valdremo carries no RPATH or RUNPATH"

# Every tag that lintian finds, experimental ones included, is either mended or overridden with
# its reason in debian/. It runs from the build folder: the builder need not be able to enter
# the checkout.
lintian_clean() { # CHANGES
    local report
    report=$(cd "$work" && as_builder lintian --pedantic --display-info --display-experimental \
        --fail-on error,warning "$1" 2>&1) \
        || { echo "$report" >&2; echo "error: lintian failed on ${1##*/}" >&2; exit 1; }
    report=$(grep -Ev '^N: [0-9]+ hints? overridden' <<<"$report" || true)
    [[ -z "$report" ]] || { echo "$report" >&2; echo "error: lintian reports tags" >&2; exit 1; }
    echo "lintian: no tag on ${1##*/}"
}
echo "== lintian"
lintian_clean "$work/first/valdremo_${version}_$(dpkg-architecture -qDEB_HOST_ARCH).changes"
if [[ $release == 13 ]]; then
    # As Debian, or a sponsor, would build the tree: its own version, no step of the project's.
    committed_version=$(dpkg-parsechangelog -l "$work/committed-tree/debian/changelog" -S Version)
    echo "== The committed tree as it stands, $committed_version, without its tests"
    DEB_BUILD_OPTIONS=nocheck build committed committed-tree --build=full
    lintian_clean "$work/committed/valdremo_${committed_version}_$(dpkg-architecture -qDEB_HOST_ARCH).changes"
fi

# With the compile cache, the compiler's own output is the first build's where its input is the
# same; everything else is made again. VALDREMO_NO_CACHE=1 compiles everything again too.
echo "== The same bytes from a second build, in the C locale"
# The build must not depend on the builder's locale either: a build root often has only C.
LC_ALL=C DEB_BUILD_OPTIONS=nocheck build second tree --build=binary
for package in "$work"/first/*.deb; do
    cmp "$package" "$work/second/${package##*/}" \
        || { echo "error: ${package##*/} differs from one build to the next" >&2; exit 1; }
done
sha256sum "$work"/first/*.deb "$work"/second/*.deb | sed "s,$work/,,"

# The version that an upgrade starts from, for the apt repository's test
# (packaging/debian/apt-repository-test.sh): the previous release, numbered as the project published
# it, 1.2.0 and earlier as VERSION+debNN, later ones as VERSION~debNN. What an upgrade changes
# is the version: the older one is this package, its files and metadata, repacked under that
# version number.
previous=$(dpkg-parsechangelog -l "$work/committed-tree/debian/changelog" --offset 1 --count 1 \
    -S Version)
if dpkg --compare-versions "${previous%-*}" le 1.2.0; then
    older=$previous+deb$release
else
    older=$previous~deb$release
fi
echo "== An older version, to upgrade from: this package numbered $older"
dpkg-deb --raw-extract "$out/$deb" "$work/older-tree"
sed -i "s/^Version: .*/Version: $older/" "$work/older-tree/DEBIAN/control"
mkdir -p "$out/older"
dpkg-deb --root-owner-group --build "$work/older-tree" \
    "$out/older/valdremo_${older}_$(dpkg-architecture -qDEB_HOST_ARCH).deb" >/dev/null
echo "== $deb: $(stat -c %s "$out/$deb") bytes, installed size" \
    "$(dpkg-deb -f "$out/$deb" Installed-Size) KiB, built with its tests in $build_seconds s"
