#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Proves that packaging/release/release.sh refuses to ship a stale Qt: with a Qt for MinGW whose record of
# its source (patches/applied-fixes.txt) names an upload of qt6-base older than the one that it
# was built from, the Debian 13 root's real apt finds a newer one in trixie, and the release
# stops, naming both and what to do, and makes nothing; with VALDREMO_RELEASE_STALE_QT's reason,
# it releases and says so. Run by packaging/release/release-test.sh, on the packages and key of its run.
# Usage: packaging/release/release-stale-qt-test.sh WORK PACKAGES RELEASE_KEY
set -euo pipefail
cd "$(dirname "$0")/../.."
work=${1:?a work folder}/stale-qt
packages=$(realpath "${2:?the packages folder}")
key=$(realpath "${3:?the release key}")
qt=$PWD/build/windows/qt/qt6-mingw

fail() {
    echo "error: stale Qt test: $*" >&2
    exit 1
}

# The same Qt, its record one step behind: "~" sorts before anything in Debian's versions.
rm -rf "$work"
mkdir -p "$work/qt/qt6-mingw"
for part in bin plugins sbom licenses; do
    ln -s "$qt/$part" "$work/qt/qt6-mingw/$part"
done
cp -r "$qt/patches" "$work/qt/qt6-mingw/patches"
built=$(/usr/bin/python3 packaging/windows/qt_extra_fixes.py "$qt" source-version)
sed -i "0,/${built//./\\.}/s//$built~older/" "$work/qt/qt6-mingw/patches/applied-fixes.txt"
faked=$(/usr/bin/python3 packaging/windows/qt_extra_fixes.py "$work/qt/qt6-mingw" source-version)
[[ "$faked" == "$built~older" ]] || fail "the record names $faked, not $built~older"

release() { # OUT
    VALDREMO_QT_MINGW=$work/qt VALDREMO_RELEASE_KEY=$key \
        VALDREMO_DOWNLOAD_URL=https://downloads.valdremo.invalid/valdremo \
        packaging/release/release.sh --out "$1" --packages "$packages" >"$1.log" 2>&1
}

echo "== Release: refused with a Qt built from qt6-base $faked"
if release "$work/refused"; then
    fail "the release went on with a Qt built from qt6-base $faked"
fi
for said in "is built from qt6-base $faked, and trixie now has" "build-qt68-mingw.sh WORKDIR" \
    "VALDREMO_RELEASE_STALE_QT"; do
    grep -qF "$said" "$work/refused.log" \
        || { cat "$work/refused.log" >&2; fail "the refusal does not say '$said'"; }
done
[[ ! -e "$work/refused" ]] || fail "the refused release left $work/refused"
sed -n '/^error: release:/,$p' "$work/refused.log"

echo "== Release: the same, with a reason to release all the same"
VALDREMO_RELEASE_STALE_QT="a fix that cannot wait (test)" release "$work/urgent" \
    || { cat "$work/urgent.log" >&2; fail "the release with a reason failed"; }
for said in "released on purpose with a Qt built from qt6-base $faked, while trixie has" \
    "the reason given (VALDREMO_RELEASE_STALE_QT): a fix that cannot wait (test)"; do
    grep -qF "$said" "$work/urgent.log" \
        || { cat "$work/urgent.log" >&2; fail "the release with a reason does not say '$said'"; }
done
[[ -f "$work/urgent/SHA256SUMS" ]] || fail "the release with a reason made no SHA256SUMS"
grep "^warning: release:" "$work/urgent.log"
rm -rf "$work"
