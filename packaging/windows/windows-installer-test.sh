#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs, upgrades and removes the MSI package under Wine, in a prefix of its own, and checks
# what each step left, never an exit status alone. Run by packaging/windows/windows.sh once the folder,
# the ZIP and the MSI are built and its X server is up; needs windows_smoke_run.exe and
# windows_notices_check.exe, and the Qt for MinGW's folder for the notices of the code it bundles.
# Usage: packaging/windows/windows-installer-test.sh BUILD_DIR QT_DIR
set -euo pipefail
cd "$(dirname "$0")/../.."
source packaging/windows/wine_prefix.sh
build=$(realpath "$1")
qt_dir=$(realpath "$2")
version=$(<"$build/tree/version")
deployed=$build/Valdremo
msi=$build/Valdremo-$version-windows-x64.msi
older_version=0.9.0

fail() {
    echo "error: installer: $*" >&2
    if [[ -n "${installed_apps:-}" ]]; then
        echo "installed-apps entries:" >&2
        echo "$installed_apps" >&2
    fi
    exit 1
}

echo "== MSI package: tables"
summary=$(msiinfo suminfo "$msi")
grep -qx 'Template: x64;1036' <<<"$summary" || fail "the summary is not x64 and French: $summary"
property() { msiinfo export "$msi" Property | tr -d '\r' | awk -F'\t' -v name="$1" '$1 == name { print $2 }'; }
[[ "$(property ProductVersion)" == "$version" ]] || fail "ProductVersion is $(property ProductVersion)"
[[ "$(property ProductLanguage)" == 1036 ]] || fail "ProductLanguage is not French"
# Pinned here on purpose: a package with another UpgradeCode would install beside the versions
# already out there instead of replacing them.
[[ "$(property UpgradeCode)" == '{F0156176-A420-46DE-AB2C-81ABC8206E10}' ]] || fail "UpgradeCode changed"
[[ "$(property ARPNOMODIFY)" == 1 && "$(property ARPNOREPAIR)" == 1 ]] || fail "modify or repair offered"
# Registry rows: the roots Windows Installer knows (-1 per user or machine, 0 to 3); HKMU comes out
# of wixl as another number, whose rows are never written.
msiinfo export "$msi" Registry | tr -d '\r' | tail -n +4 | awk -F'\t' '$2 !~ /^(-1|0|1|2|3)$/ { bad = 1 } END { exit bad }' \
    || fail "a registry row has an invalid root"
msiinfo export "$msi" LaunchCondition | tr -d '\r' \
    | grep -q $'^NOT WIX_DOWNGRADE_DETECTED\tUne version plus récente de Valdremo est déjà installée.$' \
    || fail "no refusal of a downgrade with the French message"
shortcut_target=$(msiinfo export "$msi" Shortcut | tr -d '\r' | tail -n +4 | awk -F'\t' '$3 == "Valdremo" { print $5 }')
[[ "$shortcut_target" == '[INSTALLDIR]Valdremo.exe' ]] || fail "the shortcut targets '$shortcut_target'"
extracted=$(mktemp -d)
linux_home=$(mktemp -d)
trap 'rm -rf "$extracted" "$linux_home"' EXIT
msiextract -C "$extracted" "$msi" >/dev/null

# The same files, byte for byte, as the deployed folder.
same_files() {
    diff <(cd "$deployed" && find . -type f | sort | xargs -d '\n' sha256sum) \
        <(cd "$1" && find . -type f | sort | xargs -d '\n' sha256sum) >/dev/null
}
same_files "$extracted/Valdremo" || fail "the package does not hold exactly the deployed folder"

echo "== MSI package: install, upgrade, refused downgrade and removal under Wine"
# A prefix of its own, and a Linux HOME of its own that must stay empty.
export HOME=$linux_home
trap 'stop_wine; rm -rf "$extracted" "$linux_home"' EXIT
rm -rf "$build/msi-prefix"
use_wine_prefix "$build/msi-prefix"
drive_c=$WINEPREFIX/drive_c
default_folder="$drive_c/Program Files/Valdremo"
chosen_folder="$drive_c/Outils/Valdremo"

msiexec() { wine msiexec "$@" </dev/null >/dev/null 2>&1; }
# A registry key and all below it as reg export writes it (a file, read once reg has ended), or
# nothing when the key does not exist.
registry_export() {
    local file=$extracted/export.reg
    rm -f "$file"
    wine reg export "$1" "$(windows_path "$file")" /y </dev/null >/dev/null 2>&1 || return 0
    iconv -f UTF-16LE -t UTF-8 "$file" | tr -d '\r'
}
# The installed-apps entries, read once per check: those named Valdremo, and a value of the one
# there is.
read_installed_apps() {
    installed_apps=$(registry_export 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall')
}
uninstall_entries() {
    awk '/^\[/ { key = $0 } $0 == "\"DisplayName\"=\"Valdremo\"" { print key }' <<<"$installed_apps"
}
entry_value() {
    awk -v name="\"$1\"" '
        /^\[/ { in_entry = 0; value = "" }
        $0 == "\"DisplayName\"=\"Valdremo\"" { in_entry = 1 }
        index($0, name "=") == 1 { value = substr($0, length(name) + 2) }
        in_entry && value != "" { gsub(/^"|"$/, "", value); print value; exit }' <<<"$installed_apps"
}
check_installed() { # FOLDER VERSION
    read_installed_apps
    same_files "$1" || fail "$1 does not hold exactly the deployed files"
    [[ $(uninstall_entries | wc -l) == 1 ]] || fail "not one installed-apps entry: $(uninstall_entries)"
    [[ "$(entry_value DisplayVersion)" == "$2" ]] || fail "the entry's version is $(entry_value DisplayVersion)"
    [[ "$(entry_value Publisher)" == Valdremo ]] || fail "the entry's publisher is $(entry_value Publisher)"
    [[ "$(entry_value Language)" == dword:0000040c ]] || fail "the entry's language is $(entry_value Language)"
    [[ "$(entry_value NoModify)" == dword:00000001 && "$(entry_value NoRepair)" == dword:00000001 ]] \
        || fail "modify or repair offered"
    find "$drive_c" -iname 'Valdremo.lnk' -path '*Start Menu/Programs/*' | grep -q . || fail "no Start-menu shortcut"
}
check_removed() {
    read_installed_apps
    [[ ! -e "$default_folder" && ! -e "$chosen_folder" ]] || fail "files are left after removal"
    [[ -z "$(uninstall_entries)" ]] || fail "an installed-apps entry is left after removal"
    ! find "$drive_c" -iname 'Valdremo.lnk' | grep -q . || fail "the shortcut is left after removal"
    [[ -z "$(registry_export 'HKLM\Software\Valdremo')" ]] || fail "HKLM\\Software\\Valdremo is left"
}

# Into C:\Program Files, then the installed program runs, then it goes.
msiexec /i "$(windows_path "$msi")" /qn
check_installed "$default_folder" "$version"
wine "$build/tree/windows_smoke_run.exe" 'C:\Program Files\Valdremo\Valdremo.exe' </dev/null
wine "$build/tree/windows_notices_check.exe" 'C:\Program Files\Valdremo' </dev/null
python3 packaging/windows/third_party_notices_check.py "$qt_dir" "$default_folder"
msiexec /x "$(windows_path "$msi")" /qn
check_removed

# An older version, from the same build with one more file, into a folder of the user's choice.
older_stage=$(mktemp -d)
cp -r "$deployed/." "$older_stage"
echo "ancienne version" >"$older_stage/ancien.txt"
cmake -DPACKAGE="$build/tree/msi-package.cmake" -DSTAGE="$older_stage" -DVERSION=$older_version \
    -DOUTPUT="$build/Valdremo-$older_version-test.msi" -P packaging/windows/build_msi.cmake
rm -rf "$older_stage"
older_msi=$build/Valdremo-$older_version-test.msi
# shellcheck disable=SC1003 # a Windows folder, whose name ends in a backslash
msiexec /i "$(windows_path "$older_msi")" /qn 'INSTALLDIR=C:\Outils\Valdremo\'
[[ -f "$chosen_folder/ancien.txt" ]] || fail "the older version is not in the folder given at install"
read_installed_apps
[[ "$(entry_value DisplayVersion)" == "$older_version" ]] || fail "the older version is not installed"

# The current one replaces it in place: one entry, the older one's extra file gone.
msiexec /i "$(windows_path "$msi")" /qn
check_installed "$chosen_folder" "$version"
[[ ! -e "$default_folder" ]] || fail "the upgrade went to C:\\Program Files, not to the folder chosen before"

# Going back is refused by the package's launch condition, whose message Wine does not log, and
# leaves the current version as it was.
status=0
wine msiexec /i "$(windows_path "$older_msi")" /qn /l*v "$(windows_path "$build/downgrade.log")" \
    </dev/null >/dev/null 2>&1 || status=$?
[[ $status != 0 ]] || fail "installing the older version over the newer one reported success"
grep -q 'LaunchConditions. Return value 0' "$build/downgrade.log" \
    || fail "the older version was not refused by its launch condition"
check_installed "$chosen_folder" "$version"

msiexec /x "$(windows_path "$msi")" /qn
check_removed
[[ -z "$(ls -A "$linux_home")" ]] || fail "Wine left files in the Linux HOME: $(ls -A "$linux_home")"
rm -f "$older_msi" "$build/downgrade.log"
echo "installer: install, run, upgrade, refused downgrade and removal checked"
