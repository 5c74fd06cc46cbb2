#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Deploys a Windows build: OUTPUT/Valdremo, the folder with everything Valdremo.exe needs, then
# its ZIP and its MSI package, both made from that folder. With a code-signing certificate given,
# signs Valdremo.exe before anything is packed, so that the folder, the ZIP and the MSI hold the
# same signed program, then signs the MSI. Qt's and the compiler's DLLs are shipped as they come.
#   VALDREMO_SIGN_PKCS12         the certificate and its key, a PKCS#12 file (.pfx, .p12)
#   VALDREMO_SIGN_PASSWORD_FILE  a file holding its password
#   VALDREMO_SIGN_TIMESTAMP_URL  an RFC 3161 time-stamping server (optional)
# Run by packaging/windows/windows.sh and its signing test. Fails, leaving no package behind, when a
# signature cannot be made.
# Usage: packaging/windows/windows-deploy.sh BUILD_TREE OUTPUT_DIR
set -euo pipefail
cd "$(dirname "$0")/../.."
tree=$(realpath "$1")
output=$(realpath -m "$2")
version=$(<"$tree/version")
folder=$output/Valdremo
zip=$output/Valdremo-$version-windows-x64.zip
msi=$output/Valdremo-$version-windows-x64.msi

remove_packages() { rm -rf "$folder" "$zip" "$msi" "$output/zip-stage" "$output"/*.signing; }
fail() {
    echo "error: $*" >&2
    remove_packages
    exit 1
}

signing=
if [[ -n "${VALDREMO_SIGN_PKCS12:-}" || -n "${VALDREMO_SIGN_PASSWORD_FILE:-}" ]]; then
    [[ -r "${VALDREMO_SIGN_PKCS12:-}" ]] \
        || fail "VALDREMO_SIGN_PKCS12 names no readable PKCS#12 file: '${VALDREMO_SIGN_PKCS12:-}'"
    [[ -r "${VALDREMO_SIGN_PASSWORD_FILE:-}" ]] \
        || fail "VALDREMO_SIGN_PASSWORD_FILE names no readable file: '${VALDREMO_SIGN_PASSWORD_FILE:-}'"
    signing=yes
    if [[ -n "${VALDREMO_SIGN_TIMESTAMP_URL:-}" ]]; then
        echo "Signing with $VALDREMO_SIGN_PKCS12, time-stamped by $VALDREMO_SIGN_TIMESTAMP_URL"
    else
        echo "Signing with $VALDREMO_SIGN_PKCS12, without a timestamp (VALDREMO_SIGN_TIMESTAMP_URL" \
            "is not set): the signatures hold only until the certificate expires"
    fi
else
    echo "Unsigned packages: VALDREMO_SIGN_PKCS12 and VALDREMO_SIGN_PASSWORD_FILE are not set"
fi

# Authenticode, SHA-256, into a new file that replaces the old one only once it is whole. The
# password goes to osslsigncode as the file that holds it, never on a command line.
sign() { # FILE
    local signed=$1.signing
    local timestamp=()
    [[ -n "${VALDREMO_SIGN_TIMESTAMP_URL:-}" ]] && timestamp=(-ts "$VALDREMO_SIGN_TIMESTAMP_URL")
    rm -f "$signed"
    if ! osslsigncode sign -pkcs12 "$VALDREMO_SIGN_PKCS12" -readpass "$VALDREMO_SIGN_PASSWORD_FILE" \
        -h sha256 -n Valdremo "${timestamp[@]}" -in "$1" -out "$signed" >"$output/signing.log" 2>&1; then
        sed 's/^/  /' "$output/signing.log" >&2
        rm -f "$output/signing.log"
        fail "${1##*/} could not be signed with $VALDREMO_SIGN_PKCS12 (a wrong password, a file" \
            "that is no PKCS#12 certificate with its key, or the time-stamping server)"
    fi
    rm -f "$output/signing.log"
    mv "$signed" "$1"
}

# The same commit gives the same bytes: the build tree holds the commit's time, and every file
# and folder gets it, with the same permissions whatever the umask.
SOURCE_DATE_EPOCH=$(cat "$tree/source-date-epoch")
export SOURCE_DATE_EPOCH
same_times_and_modes() { # FOLDER
    chmod -R u=rwX,go=rX "$1"
    find "$1" -exec touch -h -d "@$SOURCE_DATE_EPOCH" {} +
}

mkdir -p "$output"
remove_packages
cmake --install "$tree" --prefix "$folder" >/dev/null
if [[ -n "$signing" ]]; then
    sign "$folder/Valdremo.exe"
fi
same_times_and_modes "$folder"

# The ZIP unpacks to one folder named after the version; its entries in a fixed order, without
# the owner's user and group, their times in UTC.
stage=$output/zip-stage/Valdremo-$version-windows-x64
mkdir -p "$(dirname "$stage")"
cp -a "$folder" "$stage"
(cd "$output/zip-stage" && find "Valdremo-$version-windows-x64" -print | LC_ALL=C sort \
    | TZ=UTC zip -X -q -@ "$zip")
rm -rf "$output/zip-stage"
cmake -DPACKAGE="$tree/msi-package.cmake" -DSTAGE="$folder" -DOUTPUT="$msi" -P packaging/windows/build_msi.cmake
if [[ -n "$signing" ]]; then
    sign "$msi"
fi

# Nothing that a user downloads carries debug sections, and the sizes stay where stripping puts them.
while IFS= read -r -d '' binary; do
    if x86_64-w64-mingw32-objdump -h "$binary" | grep -q ' \.debug_'; then
        fail "${binary#"$output/"} has debug sections"
    fi
done < <(find "$folder" \( -name '*.exe' -o -name '*.dll' \) -print0)
folder_bytes=$(du -sb "$folder" | cut -f1)
zip_bytes=$(stat -c %s "$zip")
msi_bytes=$(stat -c %s "$msi")
((folder_bytes <= 20000000)) || fail "the folder is $folder_bytes bytes, over 20 MB"
((zip_bytes <= 8000000)) || fail "the ZIP is $zip_bytes bytes, over 8 MB"
((msi_bytes <= 8000000)) || fail "the MSI is $msi_bytes bytes, over 8 MB"
echo "$folder ($folder_bytes bytes), its ZIP ($zip_bytes bytes) and MSI ($msi_bytes bytes)"
