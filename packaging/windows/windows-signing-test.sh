#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Proves the signing path of packaging/windows/windows-deploy.sh with a code-signing certificate made for
# this run (self-signed, "CN=Valdremo Test Signing", with a random password in a file) and a
# time-stamping server of its own on the loopback address: the program in the deployed folder,
# in the ZIP and as the MSI installs it is the same signed and time-stamped file, the MSI is
# signed and time-stamped too, a changed byte breaks the signature, Windows' own WinVerifyTrust
# reads the signatures, and a wrong password stops the deployment and leaves no package behind.
# Run by packaging/windows/windows.sh after the unsigned deployment and the installer test, with its X
# server up; needs windows_trust_check.exe.
# Usage: packaging/windows/windows-signing-test.sh BUILD_DIR
set -euo pipefail
cd "$(dirname "$0")/../.."
source packaging/windows/wine_prefix.sh
build=$(realpath "$1")
version=$(<"$build/tree/version")
work=$build/signing-test
signed=$work/signed
program=Valdremo.exe
msi_name=Valdremo-$version-windows-x64.msi

fail() {
    echo "error: signing: $*" >&2
    exit 1
}
stop_servers() {
    if [[ -n "${timestamp_server:-}" ]]; then
        kill "$timestamp_server" 2>/dev/null || true
    fi
    if [[ "${WINEPREFIX:-}" == "$work/prefix" ]]; then
        stop_wine
    fi
}
trap stop_servers EXIT

echo "== Signing: a certificate for this run"
rm -rf "$work"
mkdir -p "$work"
(
    umask 077
    openssl rand -hex 32 >"$work/password"
    openssl req -x509 -newkey rsa:3072 -sha256 -days 2 -subj "/CN=Valdremo Test Signing" \
        -addext "extendedKeyUsage=codeSigning" -addext "keyUsage=critical,digitalSignature" \
        -noenc -keyout "$work/key.pem" -out "$work/certificate.pem" 2>/dev/null
    openssl pkcs12 -export -inkey "$work/key.pem" -in "$work/certificate.pem" \
        -passout "file:$work/password" -out "$work/certificate.pfx"
    rm "$work/key.pem"
    # The time-stamping server's own certificate, and what openssl ts answers with.
    mkdir "$work/tsa"
    openssl req -x509 -newkey rsa:3072 -sha256 -days 2 -subj "/CN=Valdremo Test Timestamps" \
        -addext "extendedKeyUsage=critical,timeStamping" \
        -noenc -keyout "$work/tsa/key.pem" -out "$work/tsa/certificate.pem" 2>/dev/null
    echo 01 >"$work/tsa/serial"
    cat >"$work/tsa/openssl-ts.cnf" <<EOF
[ tsa ]
default_tsa = test_tsa
[ test_tsa ]
serial = $work/tsa/serial
signer_cert = $work/tsa/certificate.pem
signer_key = $work/tsa/key.pem
signer_digest = sha256
default_policy = 1.3.6.1.4.1.0.1
digests = sha256
accuracy = secs:1
ess_cert_id_alg = sha256
EOF
)
# It answers the two queries of one signed deployment, the program's and the MSI's, then ends.
python3 packaging/windows/timestamp_server.py "$work/tsa/openssl-ts.cnf" 2 >"$work/tsa/address" &
timestamp_server=$!
for _ in $(seq 50); do
    [[ -s "$work/tsa/address" ]] && break
    sleep 0.1
done
timestamp_url=$(head -n 1 "$work/tsa/address")
[[ "$timestamp_url" == http://127.0.0.1:* ]] || fail "the time-stamping server did not start"

echo "== Signing: a wrong password stops the deployment and leaves nothing behind"
openssl rand -hex 32 >"$work/wrong-password"
status=0
VALDREMO_SIGN_PKCS12=$work/certificate.pfx VALDREMO_SIGN_PASSWORD_FILE=$work/wrong-password \
    packaging/windows/windows-deploy.sh "$build/tree" "$work/refused" >"$work/refused.log" 2>&1 \
    || status=$?
((status != 0)) || fail "a wrong password was taken"
grep -q "could not be signed" "$work/refused.log" || fail "no clear message for a wrong password"
[[ -z "$(ls -A "$work/refused")" ]] || fail "a refused signing left files: $(ls -A "$work/refused")"

echo "== Signing: deployed folder, ZIP and MSI signed with it, time-stamped"
VALDREMO_SIGN_PKCS12=$work/certificate.pfx VALDREMO_SIGN_PASSWORD_FILE=$work/password \
    VALDREMO_SIGN_TIMESTAMP_URL=$timestamp_url \
    packaging/windows/windows-deploy.sh "$build/tree" "$signed"

# osslsigncode's verdict, with the run's certificates as the only trusted roots.
verify() { # FILE
    local report
    report=$(osslsigncode verify -CAfile "$work/certificate.pem" \
        -TSA-CAfile "$work/tsa/certificate.pem" -in "$1" 2>&1) \
        || fail "${1#"$work/"} does not verify: $report"
    grep -q '^Signature verification: ok' <<<"$report" || fail "${1#"$work/"}: $report"
    grep -q 'Subject: /CN=Valdremo Test Signing$' <<<"$report" || fail "${1#"$work/"}: another signer"
    grep -Eq '^Message digest algorithm *: *SHA256' <<<"$report" || fail "${1#"$work/"}: not SHA-256"
    grep -q '^Timestamp Server Signature verification: ok' <<<"$report" \
        || fail "${1#"$work/"}: no valid timestamp"
}
verify "$signed/Valdremo/$program"
verify "$signed/$msi_name"
mkdir -p "$work/unzipped"
(cd "$work/unzipped" && cmake -E tar xf "$signed/Valdremo-$version-windows-x64.zip")
zipped=$work/unzipped/Valdremo-$version-windows-x64/$program
verify "$zipped"
cmp -s "$signed/Valdremo/$program" "$zipped" || fail "the ZIP holds another program than the folder"
# Only our program is signed: Qt's and the compiler's files are those of the unsigned folder.
diff -rq -x "$program" "$build/Valdremo" "$signed/Valdremo" >/dev/null \
    || fail "files other than $program differ from the unsigned folder"
! osslsigncode verify -in "$build/Valdremo/$program" >/dev/null 2>&1 \
    || fail "the unsigned folder's program has a signature"

# Signing adds the signature and nothing else. The program without it is the unsigned program;
# the MSI, whose container osslsigncode lays out anew, has the tables and streams of the package
# that the same signed folder gives unsigned (the same bytes each time it is packed).
osslsigncode remove-signature -in "$signed/Valdremo/$program" -out "$work/signature-removed.exe" \
    >/dev/null
cmp -s "$work/signature-removed.exe" "$build/Valdremo/$program" \
    || fail "the signed program without its signature is not the unsigned program"
cmake -DPACKAGE="$build/tree/msi-package.cmake" -DSTAGE="$signed/Valdremo" \
    -DOUTPUT="$work/unsigned.msi" -P packaging/windows/build_msi.cmake
mkdir -p "$work/dump/unsigned" "$work/dump/signed"
msidump -t -s -d "$work/dump/unsigned" "$work/unsigned.msi" >/dev/null
msidump -t -s -d "$work/dump/signed" "$signed/$msi_name" >/dev/null
differences=$(diff -r "$work/dump/unsigned" "$work/dump/signed" 2>&1 || true)
[[ "$differences" == "Only in $work/dump/signed/_Streams: "$'\x05'"DigitalSignature" ]] \
    || fail "the signed MSI differs from the unsigned one in more than its signature: $differences"

# One changed byte, well inside the program's code, breaks the signature.
cp "$signed/Valdremo/$program" "$work/changed.exe"
byte=$(od -An -tu1 -j 4096 -N 1 "$work/changed.exe" | tr -d ' ')
# shellcheck disable=SC2059 # the format is the one byte to write, as an octal escape
printf "\\$(printf '%03o' $(((byte + 1) % 256)))" \
    | dd of="$work/changed.exe" bs=1 seek=4096 conv=notrunc status=none
! osslsigncode verify -CAfile "$work/certificate.pem" -in "$work/changed.exe" >/dev/null 2>&1 \
    || fail "a program changed after signing still verifies"

echo "== Signing: Windows' WinVerifyTrust and the installed program under Wine"
use_wine_prefix "$work/prefix"
trust() { wine "$build/tree/windows_trust_check.exe" "$(windows_path "$1")" </dev/null | tr -d '\r'; }
# On Windows a signature whose root is not trusted gives 0x800B0109; Wine 8 checks no root and
# takes the signature as it is (0x00000000). Either way it is read as a signature.
for file in "$signed/Valdremo/$program" "$signed/$msi_name"; do
    answer=$(trust "$file")
    echo "  ${file#"$work/"}: $answer"
    [[ "$answer" == "trust: 0x800B0109 root not trusted" || "$answer" == "trust: 0x00000000 trusted" ]] \
        || fail "WinVerifyTrust on ${file##*/}: $answer"
done
answer=$(trust "$build/Valdremo/$program")
echo "  unsigned $program: $answer"
[[ "$answer" == "trust: 0x800B0100 no signature" ]] || fail "WinVerifyTrust on the unsigned program: $answer"
answer=$(trust "$work/changed.exe")
echo "  $program changed after signing: $answer"
[[ "$answer" == "trust: 0x80096010 file changed after signing" ]] \
    || fail "WinVerifyTrust on the changed program: $answer"

wine msiexec /i "$(windows_path "$signed/$msi_name")" /qn </dev/null >/dev/null 2>&1
installed="$WINEPREFIX/drive_c/Program Files/Valdremo/$program"
[[ -f "$installed" ]] || fail "the signed MSI installed no $program"
verify "$installed"
cmp -s "$signed/Valdremo/$program" "$installed" || fail "the MSI installed another program than the folder's"
wine msiexec /x "$(windows_path "$signed/$msi_name")" /qn </dev/null >/dev/null 2>&1
[[ ! -e "$installed" ]] || fail "the signed MSI's removal left $program"
echo "signing: the program (folder, ZIP, installed) and the MSI verified with their timestamps; a changed byte and a wrong password refused"
