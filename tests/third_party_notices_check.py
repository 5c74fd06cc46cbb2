#!/usr/bin/env python3
"""Checks the notices of a Windows folder of Valdremo (deployed, unpacked from the ZIP, or
installed) against Qt's bill of materials: for every piece of other projects' code inside the Qt
files that the folder holds, LICENCES/LISEZMOI.txt names it with its version, its licence and
each copyright line, and LICENCES/qt-tiers holds the text of each licence that it names.

Usage: third_party_notices_check.py QT_DIR FOLDER"""

import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent.parent / "packaging"))
from qt_bill_of_materials import licence_text, read_bill  # noqa: E402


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
    paragraphs = notice_path.read_text(encoding="utf-8").split("\n\n")
    faults = []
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
    print(f"notices: {sys.argv[2]} names all the code of other projects inside its Qt files")
