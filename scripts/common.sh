# SPDX-License-Identifier: MIT
# shellcheck shell=bash
# Sourced by the scripts, for what several of them need:
#   as_root COMMAND...      runs it as root: itself when root already, else through sudo;
#                           root_command is what it puts before COMMAND (empty, or sudo), for a
#                           command whose process id the caller needs
#   os_release FIELD        a field of /etc/os-release, unquoted (VERSION_ID, VERSION_CODENAME)
#   debian_site SUFFIX      the site of the Debian archive that this machine's apt sources name
#                           for its release with SUFFIX ("" or -security), never a host written
#                           here; empty where they name none
#   apt_get ARGUMENT...     apt-get as root, quiet, its chatter shown only when it fails; while
#                           another apt holds apt's or dpkg's lock (unattended upgrades on a new
#                           machine, say), it says so and waits for it, up to ten minutes
#   use_ccache FOLDER       compilations through ccache where it is installed, in the user's
#                           cache, every clone's FOLDER counted as the same place; sets
#                           ccache_launcher to CMake's option for it (empty without ccache)

root_command=()
[[ $EUID -eq 0 ]] || root_command=(sudo)
as_root() {
    "${root_command[@]}" "$@"
}

os_release() { # FIELD
    sed -n "s/^$1=\"\?\([^\"]*\)\"\?$/\1/p" /etc/os-release
}

debian_site() { # SUFFIX
    local codename
    codename=$(os_release VERSION_CODENAME)
    # shellcheck disable=SC2016 # apt's own placeholders, which apt fills in
    apt-get indextargets --format '$(SITE) $(RELEASE)' 'Created-By: Packages' \
        | awk -v release="$codename$1" '$2 == release { print $1; exit }'
}

apt_get() { # ARGUMENT...
    local report
    report=$(as_root env DEBIAN_FRONTEND=noninteractive apt-get -q -y \
        -o DPkg::Lock::Timeout=0 "$@" 2>&1) && return 0
    if ! grep -q 'Could not get lock' <<<"$report"; then
        echo "$report" >&2
        return 1
    fi
    echo "Waiting for another apt to finish: $(grep -m 1 -o 'held by process.*' <<<"$report")"
    report=$(as_root env DEBIAN_FRONTEND=noninteractive apt-get -q -y \
        -o DPkg::Lock::Timeout=600 "$@" 2>&1) || { echo "$report" >&2; return 1; }
}

ccache_launcher=()
# shellcheck disable=SC2034 # ccache_launcher is read by the scripts that source this one
use_ccache() { # FOLDER
    ccache_launcher=()
    if command -v ccache >/dev/null; then
        export CCACHE_BASEDIR=$1 CCACHE_NOHASHDIR=true
        ccache_launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
    fi
}
