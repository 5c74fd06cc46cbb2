# SPDX-License-Identifier: MIT
# shellcheck shell=bash
# Sourced by packaging/release/release.sh, for the Qt for MinGW that the Windows packages carry:
#   release_qt_folder SETTING WORK   sets release_qt to the qt6-mingw folder of SETTING, which is
#                                    VALDREMO_QT_MINGW's: a folder laid out as the archive
#                                    unpacks, or the .tar.zst itself, whose parts that the
#                                    release reads are unpacked into WORK
#   check_qt_source QT_DIR ROOT      refuses the release (exit 1) when the apt of ROOT, the
#                                    Debian 13 root of packaging/debian/debian13.sh, knows a qt6-base in
#                                    trixie, trixie-updates or trixie-security newer than the
#                                    one that QT_DIR records it was built from; with
#                                    VALDREMO_RELEASE_STALE_QT set to a reason, it says so and
#                                    lets the release go on (an urgent fix that cannot wait for
#                                    the rebuild)

release_qt_folder() { # SETTING WORK
    local setting=$1 work=$2
    if [[ -d "$setting" ]]; then
        release_qt=$(realpath "$setting")/qt6-mingw
    elif [[ -f "$setting" ]]; then
        rm -rf "$work"
        mkdir -p "$work"
        tar -C "$work" -I zstd -xf "$setting" --wildcards 'qt6-mingw/bin/*.dll' \
            'qt6-mingw/plugins/*' 'qt6-mingw/sbom/*' 'qt6-mingw/patches/*' 'qt6-mingw/licenses/*' \
            || { echo "error: release: cannot unpack the Qt of $setting" >&2; exit 1; }
        release_qt=$work/qt6-mingw
    else
        echo "error: release: VALDREMO_QT_MINGW names no Qt for MinGW (folder or .tar.zst):" \
            "'$setting'" >&2
        exit 1
    fi
    [[ -f "$release_qt/patches/applied-fixes.txt" ]] || {
        echo "error: release: $release_qt has no patches/applied-fixes.txt, the record of its source" >&2
        exit 1
    }
}

# The newest version of the qt6-base source package that the root's apt finds in trixie's
# three suites, from its sources as they stand now: a list of the check's own, so that the
# root's state is left as it was.
newest_trixie_qt6_base() { # ROOT
    local root=$1 state=/var/tmp/valdremo-qt-source-check
    rm -rf "${root:?}$state"
    mkdir -p "$root$state/lists/partial" "$root$state/cache/archives/partial"
    # The root's own archives, as deb-src lines of the three suites.
    awk '$1 == "deb" && $3 ~ /^trixie(-updates|-security)?$/ { $1 = "deb-src"; print }' \
        "$root/etc/apt/sources.list" >"$root$state/sources.list"
    [[ -s "$root$state/sources.list" ]] || {
        echo "error: release: $root/etc/apt/sources.list names no trixie suite" >&2
        return 1
    }
    local options="-o Dir::State::Lists=$state/lists -o Dir::Cache=$state/cache"
    options+=" -o Dir::Etc::SourceList=$state/sources.list -o Dir::Etc::SourceParts=/dev/null"
    unshare --mount --propagation private bash -c "mount -t proc proc '$root/proc' \
        && mount --rbind /dev '$root/dev' \
        && chroot '$root' apt-get -q $options update >'$root$state/update.log' 2>&1 \
        && chroot '$root' apt-cache $options showsrc --only-source qt6-base" \
        | sed -n 's/^Version: //p' | sort -u >"$root$state/versions" \
        || { tail -n 5 "$root$state/update.log" >&2 2>/dev/null; return 1; }
    local newest='' version
    while read -r version; do
        if [[ -z "$newest" ]] || dpkg --compare-versions "$version" gt "$newest"; then
            newest=$version
        fi
    done <"$root$state/versions"
    rm -rf "${root:?}$state"
    [[ -n "$newest" ]] || {
        echo "error: release: the Debian 13 root's apt finds no qt6-base in trixie" >&2
        return 1
    }
    echo "$newest"
}

check_qt_source() { # QT_DIR ROOT
    local qt_dir=$1 root=$2 built newest
    built=$(/usr/bin/python3 packaging/windows/qt_extra_fixes.py "$qt_dir" source-version) || exit 1
    [[ -d "$root/etc/apt" ]] || {
        echo "error: release: no Debian 13 root at $root, whose apt says which qt6-base is" \
            "trixie's newest: make it with packaging/debian/debian13.sh (VALDREMO_DEBIAN13_WORK names" \
            "its folder)" >&2
        exit 1
    }
    newest=$(newest_trixie_qt6_base "$root") \
        || { echo "error: release: cannot learn trixie's newest qt6-base" >&2; exit 1; }
    if ! dpkg --compare-versions "$newest" gt "$built"; then
        echo "The Windows packages' Qt is built from qt6-base $built, trixie's newest"
        return 0
    fi
    if [[ -n "${VALDREMO_RELEASE_STALE_QT:-}" ]]; then
        echo "warning: release: released on purpose with a Qt built from qt6-base $built, while" \
            "trixie has $newest; the reason given (VALDREMO_RELEASE_STALE_QT):" \
            "$VALDREMO_RELEASE_STALE_QT" >&2
        return 0
    fi
    cat >&2 <<EOF
error: release: the Windows packages' Qt is built from qt6-base $built, and trixie now has
$newest, which may carry security fixes that the packages lack. Rebuild the archive from it:
set QTBASE_VERSION=$newest in ../shared/windows/build-qt68-mingw.sh, drop the extra fixes
that this upload carries, run build-qt68-mingw.sh WORKDIR and the Windows leg with the new
archive (../shared/windows/README.md says how), then release. For an urgent release that
cannot wait, set VALDREMO_RELEASE_STALE_QT to the reason: the release then says so.
EOF
    exit 1
}
