#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Checks the notices of a Windows folder of Valdremo (deployed, unpacked from the ZIP, or
installed). LICENCES/Valdremo-MIT.txt is the repository's LICENSE. Against Qt's bill of
materials: for every piece of other projects' code inside the Qt files that the folder holds,
LICENCES/LISEZMOI.txt names it with its version, its licence and each copyright line, and
LICENCES/qt-tiers holds the text of each licence that it names. What the notice says of the Qt
build's features is what that build recorded: every feature off named off, every feature on
named on, and no other. Against the Qt's record of its source (patches/applied-fixes.txt): the
notice names the source package and every extra fix, and LICENCES/qt-correctifs ships each fix
and the list, byte for byte. Against the DLLs themselves: each bundled library whose DLL carries
its version string is named at that version.

Usage: third_party_notices_check.py QT_DIR FOLDER"""

import hashlib
import re
import sys
from pathlib import Path

REPOSITORY = Path(__file__).resolve().parents[2]
REPOSITORY_LICENCE = REPOSITORY / "LICENSE"
sys.path.insert(0, str(Path(__file__).resolve().parent))
from qt_bill_of_materials import licence_text, read_bill  # noqa: E402
from qt_configuration import OFF, ON, SHIPPED_MODULES, WHOLE_BUILD, recorded_features  # noqa: E402
from qt_extra_fixes import FIXES_FOLDER, LIST_NAME, list_path, read_list  # noqa: E402

FEATURE_LINE = re.compile(r"^  (\w[\w ]*), (activées|désactivées) : (.*)$")

# The bundled libraries whose own version string is compiled into a DLL, as the library itself
# writes it (libpng's PNG_HEADER_VERSION_STRING, Qt's zlib's ZLIB_VERSION, PCRE2's version and
# date); the key ends the bill's SPDXID of the library.
DLL_VERSIONS = {
    "BundledLibpng": ("Qt6Gui.dll", rb" libpng version (\d+\.\d+\.\d+)\b"),
    "BundledZLIB": ("Qt6Core.dll", rb"\x00(\d+\.\d+\.\d+) \(Qt\)\x00"),
    "BundledPcre2": ("Qt6Core.dll", rb"\x00(\d+\.\d+) \d{4}-\d\d-\d\d\x00"),
}


def named_features(notice):
    """{(module, state): features} from the notice's lines "  QtCore, désactivées : a b" and
    the lines that continue them."""
    named = {}
    current = None
    for line in notice.splitlines():
        match = FEATURE_LINE.match(line)
        if match:
            current = named.setdefault((match.group(1), match.group(2)), set())
            current.update(match.group(3).split())
        elif current is not None and line.startswith("    "):
            current.update(line.split())
        else:
            current = None
    return named


def misstated_configuration(qt_dir, notice):
    named = named_features(notice)
    faults = []
    for module in [None, *SHIPPED_MODULES]:
        label = module or WHOLE_BUILD
        on, off = recorded_features(qt_dir, module)
        # A module's lists add to the whole build's.
        labels = {label, WHOLE_BUILD}
        named_on = set().union(*(named.get((name, ON), set()) for name in labels))
        named_off = set().union(*(named.get((name, OFF), set()) for name in labels))
        for feature in sorted(off - named_off):
            faults.append(f"{label}'s feature {feature} is off, and not named off")
        for feature in sorted(on - named_on):
            faults.append(f"{label}'s feature {feature} is on, and not named on")
        for feature in sorted(on & named_off):
            faults.append(f"{label}'s feature {feature} is on, and named off")
        for feature in sorted(off & named_on):
            faults.append(f"{label}'s feature {feature} is off, and named on")
        for state in (ON, OFF):
            for feature in sorted(named.get((label, state), set()) - on - off):
                faults.append(f"{label}: {feature} is named {state}, and Qt records no such feature")
    return faults


def misstated_fixes(qt_dir, folder, notice, paragraphs):
    """The source package and every extra fix named, and the fixes shipped as applied."""
    version, fixes = read_list(qt_dir)
    faults = []
    if f"apt-get source qt6-base={version} " not in notice:
        faults.append(f"LISEZMOI.txt does not name Qt's source package qt6-base {version}")
    shipped = Path(folder, "LICENCES", FIXES_FOLDER)
    if not (shipped / LIST_NAME).is_file() or \
            (shipped / LIST_NAME).read_bytes() != list_path(qt_dir).read_bytes():
        faults.append(f"LICENCES/{FIXES_FOLDER}/{LIST_NAME} is not the Qt's list of its fixes")
    for fix in fixes:
        entry = next((p for p in paragraphs if p.startswith(f"* {fix.file} : ")), None)
        if entry is None or " ".join(fix.cves) not in " ".join(entry.split()) \
                or f"SHA-256 : {fix.sha256}" not in entry:
            faults.append(f"LISEZMOI.txt does not name the fix {fix.file} ({' '.join(fix.cves)})")
        file = shipped / fix.file
        if not file.is_file() or hashlib.sha256(file.read_bytes()).hexdigest() != fix.sha256:
            faults.append(f"LICENCES/{FIXES_FOLDER}/{fix.file} is not the fix as applied")
    return faults


def misstated_versions(bill, roots, folder, paragraphs):
    """Each bundled library named at the version that its DLL reports."""
    faults = []
    for package in bill.third_party_under(roots):
        key = package.spdx_id.rsplit("-", 1)[-1]
        if key not in DLL_VERSIONS:
            continue
        dll, pattern = DLL_VERSIONS[key]
        reported = sorted({v.decode() for v in re.findall(pattern, Path(folder, dll).read_bytes())})
        if len(reported) != 1:
            faults.append(f"{dll} reports {len(reported)} versions of {package.name}, not one")
            continue
        title = re.compile(rf"\* {re.escape(package.name)} (\S+)")
        named = [m.group(1) for m in (title.fullmatch(p.split("\n", 1)[0]) for p in paragraphs) if m]
        if named != reported:
            faults.append(f"{package.name}: LISEZMOI.txt names {', '.join(named) or 'no version'}, "
                          f"{dll} reports {reported[0]}")
    return faults


def missing_notices(qt_dir, folder):
    folder = Path(folder)
    bill_path = next(Path(qt_dir, "sbom").glob("qtbase-*.spdx"))
    bill = read_bill(bill_path)
    shipped = sorted(p.relative_to(folder).as_posix() for p in folder.rglob("*.dll"))
    roots = [p for p in (bill.package_shipping(name) for name in shipped) if p is not None]
    if not roots:
        return [f"no file of {folder} is in {bill_path.name}"]
    notice_path = folder / "LICENCES" / "LISEZMOI.txt"
    if not notice_path.is_file():
        return [f"{notice_path} is missing"]
    # An entry is its own paragraph: look for each part inside its name's paragraph.
    notice = notice_path.read_text(encoding="utf-8")
    paragraphs = notice.split("\n\n")
    faults = misstated_configuration(qt_dir, notice)
    faults += misstated_fixes(qt_dir, folder, notice, paragraphs)
    faults += misstated_versions(bill, roots, folder, paragraphs)
    # The French catalogue comes from another source package than the rest of Qt.
    catalogue = folder / "translations" / "qtbase_fr.qm"
    if catalogue.is_file() and "apt-get source qt6-translations=" not in notice:
        faults.append("LISEZMOI.txt does not name the source of translations\\qtbase_fr.qm")
    own_licence = folder / "LICENCES" / "Valdremo-MIT.txt"
    if not own_licence.is_file() or own_licence.read_bytes() != REPOSITORY_LICENCE.read_bytes():
        faults.append(f"{own_licence.relative_to(folder)} is not the repository's LICENSE")
    for package in bill.third_party_under(roots):
        title = f"* {package.name}" + (f" {package.version}" if package.version else "")
        entry = next((p for p in paragraphs if p.splitlines()[0:1] == [title]), None)
        if entry is None:
            faults.append(f"LISEZMOI.txt has no entry '{title}'")
            continue
        if f"Licence : {package.licence} (" not in entry:
            faults.append(f"'{title}' does not give its licence {package.licence}")
        for line in package.copyright_lines:
            if f"  {line}" not in entry.splitlines():
                faults.append(f"'{title}' lacks the copyright line '{line}'")
        for licence_id in package.licence_ids:
            text = folder / "LICENCES" / "qt-tiers" / f"{licence_id}.txt"
            if not text.is_file():
                faults.append(f"{text.relative_to(folder)} is missing ({package.name})")
            elif text.read_text(encoding="utf-8") != licence_text(qt_dir, package, licence_id):
                faults.append(f"{text.relative_to(folder)} is not Qt's text of {licence_id}")
    return faults


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    faults = missing_notices(sys.argv[1], sys.argv[2])
    for fault in faults:
        print(f"notices: {fault}", file=sys.stderr)
    if faults:
        sys.exit(1)
    print(f"notices: {sys.argv[2]} names all the code of other projects inside its Qt files,"
          " and its Qt's features as that Qt recorded them")
