#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds a release of the committed tree into one folder, as it is published:
#   Valdremo-X.Y.Z-windows-x64.msi and .zip, valdremo_X.Y.Z-1~deb12_amd64.deb and ~deb13;
#   SHA256SUMS over them, with its detached, armored signature SHA256SUMS.asc;
#   valdremo-archive-keyring_X.Y.Z-1~deb12_all.deb and ~deb13: the apt repository's keys and
#     source as a package, which a user installs once;
#   apt/: a signed apt repository for bookworm and trixie (dists/, one pool/ that keeps every
#     earlier version), the public key valdremo.asc, and a deb822 .sources file per release;
#   winget/: the Windows Package Manager's manifests, in the community repository's layout.
#   PACKAGE.spdx.json for each package: its SPDX 2.3 bill of materials (packaging/release/release_sbom.py),
#     listed in SHA256SUMS. The release is refused when the Windows packages' Qt is built from an
#     older qt6-base than trixie's newest (packaging/release/release_qt.sh).
# Usage: packaging/release/release.sh --out DIR [--previous DIR] [--packages FOLDER]
#   --previous DIR     the previous release's folder: its apt pool and by-hash files are kept
#   --packages FOLDER  the four packages as the test command leaves them, instead of building
#                      them here (the Windows leg, this machine's Debian 12, the Debian 13 root);
#                      the two keyring packages too, where it holds them
# From the environment:
#   VALDREMO_RELEASE_KEY    the OpenPGP secret key file that signs the repository and the sums;
#                           it is imported into a keyring of this run only, and never copied
#   VALDREMO_DOWNLOAD_URL   the https address where DIR is published
#   VALDREMO_ARCHIVE_KEYS   the armored public keys that the keyring packages carry, where they
#                           are built here: the signing key's by default; during a change of key,
#                           the old one's and the new one's
#   VALDREMO_QT_MINGW       the Qt for MinGW that the Windows packages carry, as packaging/windows/windows.sh
#                           takes it; the code-signing variables too, where the packages are
#                           built here
#   VALDREMO_DEBIAN13_WORK  the folder of packaging/debian/debian13.sh's root, whose apt says which qt6-base
#                           is trixie's newest
#   VALDREMO_RELEASE_STALE_QT  the reason to release all the same with a Qt built from an older
#                           qt6-base (an urgent fix): the release says so
# The same commit and inputs give the same bytes, signatures aside.
set -euo pipefail
cd "$(dirname "$0")/../.."
project=$PWD

fail() {
    echo "error: release: $*" >&2
    exit 1
}

out='' previous='' packages=''
while (($#)); do
    case $1 in
    --out) out=${2:?--out needs a folder}; shift 2 ;;
    --previous) previous=$(realpath "${2:?--previous needs a folder}"); shift 2 ;;
    --packages) packages=$(realpath "${2:?--packages needs a folder}"); shift 2 ;;
    *) fail "unknown argument '$1' (usage: --out DIR [--previous DIR] [--packages FOLDER])" ;;
    esac
done
[[ -n "$out" ]] || fail "--out names no folder"
[[ -r "${VALDREMO_RELEASE_KEY:-}" ]] \
    || fail "VALDREMO_RELEASE_KEY names no readable OpenPGP secret key file"
[[ "${VALDREMO_DOWNLOAD_URL:-}" =~ ^https://[^/]+ ]] \
    || fail "VALDREMO_DOWNLOAD_URL is not an https address: '${VALDREMO_DOWNLOAD_URL:-}'"
url=${VALDREMO_DOWNLOAD_URL%/}
[[ -z "$previous" || -d "$previous/apt/pool" ]] || fail "$previous holds no apt/pool"
[[ -z "$(git status --porcelain --untracked-files=no)" ]] \
    || fail "the tree has changes that are not committed"
scripts/setup.sh --release

# Every date that the indices carry is the commit's.
SOURCE_DATE_EPOCH=$(git log -1 --format=%ct)
export SOURCE_DATE_EPOCH

# The packages: built here from the committed tree, or taken as the test command left them.
if [[ -z "$packages" ]]; then
    packages=$project/build/release-packages
    rm -rf "$packages"
    mkdir -p "$packages"
    packaging/windows/windows.sh deploy
    # The version as the build tree has it, not an earlier build's packages beside it.
    built=$(<build/windows/tree/version)
    cp build/windows/Valdremo-"$built"-windows-x64.{msi,zip} "$packages/"
    packaging/debian/debian-package.sh
    cp build/debian/valdremo_"$built"-1~deb12_amd64.deb "$packages/"
    packaging/debian/debian13.sh package
    cp build/debian13/valdremo_"$built"-1~deb13_amd64.deb "$packages/"
fi
files=()
for pattern in "Valdremo-*-windows-x64.msi" "Valdremo-*-windows-x64.zip" \
    "valdremo_*[~+]deb12_amd64.deb" "valdremo_*[~+]deb13_amd64.deb"; do
    mapfile -t found < <(find "$packages" -maxdepth 1 -name "$pattern" -printf '%f\n')
    ((${#found[@]} == 1)) || fail "$packages holds ${#found[@]} files named $pattern, not one"
    files+=("${found[0]}")
done
# The Qt that the Windows packages carry: built from trixie's newest qt6-base, and read for their
# bills of materials.
source packaging/release/release_qt.sh
release_qt_folder "${VALDREMO_QT_MINGW:-}" "$project/build/release-qt"
check_qt_source "$release_qt" "${VALDREMO_DEBIAN13_WORK:-/var/cache/valdremo/debian13}/root"
# The release's version is the MSI's, as its name gives it; winget_manifests.py checks it against
# the MSI's own ProductVersion.
version=${files[0]#Valdremo-}
version=${version%-windows-x64.msi}

rm -rf "$out"
mkdir -p "$out"
out=$(realpath "$out")
for file in "${files[@]}"; do
    cp "$packages/$file" "$out/"
done

# The key, in a keyring of this run only, outside the release.
keyring=$(mktemp -d)
trap 'gpgconf --homedir "$keyring" --kill all 2>/dev/null || true; rm -rf "$keyring"' EXIT
gpg_run() { gpg --homedir "$keyring" --batch --quiet "$@"; }
gpg_run --import "$VALDREMO_RELEASE_KEY" 2>/dev/null || fail "VALDREMO_RELEASE_KEY holds no key gpg can import"
fingerprint=$(gpg_run --list-secret-keys --with-colons | awk -F: '$1 == "fpr" { print $10; exit }')
[[ -n "$fingerprint" ]] || fail "VALDREMO_RELEASE_KEY holds no secret key"
# SHA-512: Debian 13's apt (sqv) refuses SHA-1 signatures.
sign() { # OUTPUT INPUT GPG_OPTION...
    gpg_run --local-user "$fingerprint" --digest-algo SHA512 --output "$1" "${@:3}" "$2"
}

# The keyring packages, one per Debian release: as --packages holds them, or built here from the
# committed tree with the keys that VALDREMO_ARCHIVE_KEYS names, the signing key's by default.
# They go with the other files, into the checksums and the pool.
for release in 12 13; do
    mapfile -t found < <(find "$packages" -maxdepth 1 \
        -name "valdremo-archive-keyring_*~deb${release}_all.deb" -printf '%f\n')
    if ((${#found[@]} == 0)); then
        archive_keys=${VALDREMO_ARCHIVE_KEYS:-$keyring/release-key.asc}
        [[ -n "${VALDREMO_ARCHIVE_KEYS:-}" ]] \
            || gpg_run --export --armor --export-options export-minimal "$fingerprint" >"$archive_keys"
        keyring_package=$(packaging/debian/debian-keyring-package.sh "$release" "$archive_keys" "$url" \
            "$keyring/built")
        found=("${keyring_package##*/}")
        cp "$keyring_package" "$out/"
    else
        ((${#found[@]} == 1)) || fail "$packages holds ${#found[@]} keyring packages for Debian $release"
        cp "$packages/${found[0]}" "$out/"
    fi
    files+=("${found[0]}")
done

echo "== Bills of materials"
/usr/bin/python3 packaging/release/release_sbom.py "$release_qt" "$url" "$out" "${files[@]}"
sboms=("${files[@]/%/.spdx.json}")

echo "== Checksums"
(cd "$out" && sha256sum "${files[@]}" "${sboms[@]}" >SHA256SUMS)
sign "$out/SHA256SUMS.asc" "$out/SHA256SUMS" --detach-sign --armor
cat "$out/SHA256SUMS"

echo "== apt repository"
apt=$out/apt
pool=$apt/pool/main/v/valdremo
mkdir -p "$pool"
if [[ -n "$previous" ]]; then
    cp -a "$previous/apt/pool/." "$apt/pool/"
fi
cp "$out/${files[2]}" "$out/${files[3]}" "$out/${files[4]}" "$out/${files[5]}" "$pool/"
gpg_run --export --armor --export-options export-minimal "$fingerprint" >"$apt/valdremo.asc"
# apt-ftparchive would date the indices with the time of the run.
release_date=$(LC_ALL=C date --utc --rfc-email --date="@$SOURCE_DATE_EPOCH")
hashes=(-o APT::FTPArchive::MD5=false -o APT::FTPArchive::SHA1=false
    -o APT::FTPArchive::SHA256=true -o APT::FTPArchive::SHA512=true)
for release in bookworm:12 trixie:13; do
    suite=${release%:*}
    index=dists/$suite/main/binary-amd64
    mkdir -p "$apt/$index"
    # One pool for both: each suite lists the builds for its own release, every version kept,
    # in the order of their file names: ~debNN, and +debNN as 1.2.0 and earlier were numbered.
    (cd "$apt" && apt-ftparchive "${hashes[@]}" packages pool) \
        | /usr/bin/python3 packaging/release/suite_packages.py "${release#*:}" >"$apt/$index/Packages"
    xz -9 --keep --threads=1 --force "$apt/$index/Packages"
    # Clients that read the indices while the next release is uploaded still find them by hash.
    if [[ -n "$previous" && -d "$previous/apt/$index/by-hash" ]]; then
        cp -a "$previous/apt/$index/by-hash" "$apt/$index/"
    fi
    for algorithm in SHA256 SHA512; do
        mkdir -p "$apt/$index/by-hash/$algorithm"
        for file in Packages Packages.xz; do
            sum=$("${algorithm,,}sum" "$apt/$index/$file" | cut -d' ' -f1)
            cp "$apt/$index/$file" "$apt/$index/by-hash/$algorithm/$sum"
        done
    done
    (cd "$apt/dists/$suite" && apt-ftparchive "${hashes[@]}" \
        -o APT::FTPArchive::Release::Origin=Valdremo -o APT::FTPArchive::Release::Label=Valdremo \
        -o APT::FTPArchive::Release::Suite="$suite" -o APT::FTPArchive::Release::Codename="$suite" \
        -o APT::FTPArchive::Release::Architectures=amd64 \
        -o APT::FTPArchive::Release::Components=main \
        -o APT::FTPArchive::Release::Acquire-By-Hash=yes \
        -o APT::FTPArchive::Release::Description="Valdremo for Debian $suite" \
        -o APT::FTPArchive::Release::Date="$release_date" \
        release . >"$keyring/Release")
    mv "$keyring/Release" "$apt/dists/$suite/Release"
    sign "$apt/dists/$suite/InRelease" "$apt/dists/$suite/Release" --clearsign
    sign "$apt/dists/$suite/Release.gpg" "$apt/dists/$suite/Release" --detach-sign --armor
    cat >"$apt/valdremo-$suite.sources" <<EOF
Types: deb
URIs: $url/apt
Suites: $suite
Components: main
Architectures: amd64
Signed-By: /etc/apt/keyrings/valdremo.asc
EOF
    echo "dists/$suite: $(grep -c '^Package:' "$apt/$index/Packages") package versions"
done

echo "== Windows Package Manager manifests"
/usr/bin/python3 packaging/release/winget_manifests.py "$version" "$out/${files[0]}" "$out/${files[1]}" \
    "$url" "$out/winget"

echo "== Release $version in $out"
find "$out" -type f -printf '%P %s\n' | sort
