#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Makes a Debian packaging folder the project's own build for one Debian release, as a backport
# is made of a package: debian/ as committed is the package as Debian would take it, for Debian
# 13 and later, and this adds the entry that the project's apt repository publishes.
#   - debian/changelog gets an entry VERSION~debNN for the release's suite, VERSION being the
#     newest entry's: it sorts below VERSION itself, so that a package that Debian ships under
#     that version replaces the project's, and Debian 12's build below Debian 13's. The entry is
#     dated a second after the newest, so that the same tree rebuilds to the same bytes.
#   - For Debian 12: the Standards-Version that its lintian knows (4.6.2), and none of the
#     lintian overrides that only Debian 13's tools call for (the paragraphs of
#     debian/valdremo.lintian-overrides that say "Debian 13").
# Usage: packaging/debian/debian-rebuild.sh 12|13 [FOLDER]   (FOLDER holds debian/; this checkout's by default)
set -euo pipefail
release=${1:?the Debian release: 12 or 13}
folder=${2:-$(dirname "$0")/../..}
debian=$folder/debian
case $release in
12) suite=bookworm ;;
13) suite=trixie ;;
*) echo "error: Debian $release is neither Debian 12 nor 13" >&2; exit 1 ;;
esac
field() { dpkg-parsechangelog -l "$debian/changelog" -S "$1"; }
version=$(field Version)
[[ "$version" != *~deb* ]] || { echo "error: $debian/changelog is a rebuild already ($version)" >&2; exit 1; }
rebuilt=$version~deb$release
date=$(LC_ALL=C date --utc --rfc-email --date="@$(($(field Timestamp) + 1))")
{
    printf '%s (%s) %s; urgency=medium\n\n' "$(field Source)" "$rebuilt" "$suite"
    printf '  * Rebuilt for Debian %s (%s), for the project'"'"'s own apt repository.\n\n' \
        "$release" "$suite"
    printf ' -- %s  %s\n\n' "$(field Maintainer)" "$date"
    cat "$debian/changelog"
} >"$debian/changelog.new"
mv "$debian/changelog.new" "$debian/changelog"
if [[ $release == 12 ]]; then
    sed -i 's/^Standards-Version: .*/Standards-Version: 4.6.2/' "$debian/control"
    overrides=$debian/valdremo.lintian-overrides
    awk 'BEGIN { RS = ""; ORS = "\n\n" } !/Debian 13/' "$overrides" >"$overrides.new"
    # One paragraph after another, and the file's end without a blank line.
    sed -i '${/^$/d}' "$overrides.new"
    if [[ -s "$overrides.new" ]]; then
        mv "$overrides.new" "$overrides"
    else
        rm "$overrides" "$overrides.new"
    fi
fi
echo "$debian: valdremo $rebuilt for $suite"
