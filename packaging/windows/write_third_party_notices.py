#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Writes the notices of the code of other projects that the shipped Qt files hold, from Qt's
bill of materials and licence texts: LICENCES/LISEZMOI.txt is the notice given with its section
appended, LICENCES/qt-tiers/ holds each licence that the section names, once.

Usage: write_third_party_notices.py QT_DIR NOTICE LICENCES_DIR SHIPPED_FILE...
SHIPPED_FILE is a Qt file as the folder ships it (Qt6Core.dll, platforms/qwindows.dll)."""

import sys
from pathlib import Path

from qt_bill_of_materials import licence_text, read_bill

LICENCE_FOLDER = "qt-tiers"


def entry(package):
    """What a reader needs of one piece: its name and version, its licence, its copyrights."""
    title = package.name + (f" {package.version}" if package.version else "")
    files = ", ".join(f"{LICENCE_FOLDER}\\{i}.txt" for i in package.licence_ids)
    lines = [f"* {title}", f"  Licence : {package.licence} ({files})"]
    lines.extend(f"  {line}" for line in package.copyright_lines)
    return "\n".join(lines) + "\n"


def section(bill_name, packages):
    lines = [
        "Code d'autres projets compilé dans Qt",
        "-------------------------------------",
        "",
        "Les fichiers de Qt ci-dessus contiennent du code d'autres projets, que voici, d'après la",
        f"nomenclature SPDX de cette construction de Qt ({bill_name}). Le texte de chaque licence",
        f"nommée est dans le dossier {LICENCE_FOLDER}, sous son identifiant SPDX.",
    ]
    # The bill lists some code twice (a bundled library and Qt's wrapper of it): once here.
    entries = dict.fromkeys(entry(package) for package in packages)
    return "\n".join(lines) + "\n\n" + "\n".join(entries)


def main(qt_dir, notice, output, shipped):
    bills = sorted(Path(qt_dir, "sbom").glob("qtbase-*.spdx"))
    if len(bills) != 1:
        sys.exit(f"error: {qt_dir}/sbom holds {len(bills)} qtbase bills of materials, not one")
    bill = read_bill(bills[0])
    roots = []
    for name in shipped:
        package = bill.package_shipping(name)
        if package is None:
            sys.exit(f"error: {bills[0].name} lists no package that builds {name}")
        roots.append(package)
    packages = bill.third_party_under(roots)

    output = Path(output)
    licences = output / LICENCE_FOLDER
    licences.mkdir(parents=True, exist_ok=True)
    for package in packages:
        for licence_id in package.licence_ids:
            target = licences / f"{licence_id}.txt"
            if not target.exists():
                target.write_text(licence_text(qt_dir, package, licence_id), encoding="utf-8")
    base = Path(notice).read_text(encoding="utf-8").rstrip("\n")
    (output / "LISEZMOI.txt").write_text(
        base + "\n\n" + section(bills[0].name, packages), encoding="utf-8"
    )


if __name__ == "__main__":
    if len(sys.argv) < 5:
        sys.exit(__doc__)
    main(sys.argv[1], sys.argv[2], sys.argv[3], sys.argv[4:])
