#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds valdremo-archive-keyring, the package of the project's apt repository's keys and
# source, for Debian 12 or 13, from the committed files (`git archive HEAD`): the tree made that
# release's build by packaging/debian/debian-rebuild.sh, then `dpkg-buildpackage --build=all` with the
# build profile pkg.valdremo.archive-keyring, which builds nothing of the program. Puts the
# .deb in FOLDER. VERSION, for a test, numbers the package otherwise than the tree does.
# Usage: packaging/debian/debian-keyring-package.sh 12|13 KEYS DOWNLOAD_URL FOLDER [VERSION]
#   KEYS           a file of the armored OpenPGP public keys that the package carries
#   DOWNLOAD_URL   the https address where the release is published; its apt/ is the repository
set -euo pipefail
cd "$(dirname "$0")/../.."
release=${1:?the Debian release: 12 or 13}
keys=$(realpath "${2:?a file of armored public keys}")
url=${3:?the address where the release is published}
folder=$(realpath "${4:?the folder for the package}")
version=${5:-}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/tree"
git archive --format=tar HEAD | tar -C "$work/tree" -xf -
packaging/debian/debian-rebuild.sh "$release" "$work/tree" >/dev/null
if [[ -n "$version" ]]; then
    sed -i "1s/^valdremo ([^)]*)/valdremo ($version)/" "$work/tree/debian/changelog"
fi
# The program's Build-Depends are not needed: nothing of it is built.
(cd "$work/tree" && VALDREMO_ARCHIVE_KEYS=$keys VALDREMO_DOWNLOAD_URL=$url \
    dpkg-buildpackage --no-sign --build=all --no-check-builddeps \
    --build-profiles=pkg.valdremo.archive-keyring >"$work/build.log" 2>&1) \
    || { tail -n 30 "$work/build.log" >&2; echo "error: the keyring package did not build" >&2; exit 1; }
mkdir -p "$folder"
for package in "$work"/valdremo-archive-keyring_*_all.deb; do
    cp "$package" "$folder/"
    echo "$folder/${package##*/}"
done
