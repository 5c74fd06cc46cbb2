#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""The bills of materials check's own test: it takes a release folder as release.sh made it,
and refuses each kind of fault made in a copy of it: a file that a Windows package installs
missing from its bill, or listed with another SHA-256, a file listed that it does not install, a
package rebuilt after its bill was written, a .deb's dependency missing or with another version,
a document that the schema refuses, a bill missing, a bill that SHA256SUMS does not list.

Usage: check_release_sbom_test.py RELEASE_DIR SCHEMA [unittest options]"""

import hashlib
import json
import shutil
import sys
import tempfile
import unittest
import zipfile
from pathlib import Path

sys.dont_write_bytecode = True
sys.path.insert(0, str(Path(__file__).resolve().parent))
from check_release_sbom import release_faults  # noqa: E402

RELEASE = None
SCHEMA = None


def bill(folder, pattern):
    found = sorted(folder.glob(pattern + ".spdx.json"))
    assert len(found) == 1, f"{pattern}: {found}"
    return found[0]


def edit_bill(folder, pattern, change):
    path = bill(folder, pattern)
    doc = json.loads(path.read_text(encoding="utf-8"))
    change(doc)
    path.write_text(json.dumps(doc, indent=2), encoding="utf-8")


def sum_again(folder):
    """SHA256SUMS as release.sh would write it for the folder as it now is, so that a fault
    stands alone."""
    lines = []
    for line in (folder / "SHA256SUMS").read_text().splitlines():
        name = line.split(maxsplit=1)[1]
        lines.append(f"{hashlib.sha256((folder / name).read_bytes()).hexdigest()}  {name}")
    (folder / "SHA256SUMS").write_text("\n".join(lines) + "\n")


def drop_file(doc):
    doc["files"] = [f for f in doc["files"] if f["fileName"] != "./Qt6Gui.dll"]


def alter_file_sum(doc):
    entry = next(f for f in doc["files"] if f["fileName"] == "./platforms/qwindows.dll")
    entry["checksums"] = [{"algorithm": "SHA256", "checksumValue": "0" * 64}
                          if c["algorithm"] == "SHA256" else c for c in entry["checksums"]]


def add_file(doc):
    doc["files"].append({"SPDXID": "SPDXRef-File-old", "fileName": "./LISEZMOI-1.2.txt",
                         "checksums": [{"algorithm": "SHA1", "checksumValue": "0" * 40}],
                         "licenseConcluded": "NOASSERTION", "copyrightText": "NOASSERTION"})


def drop_dependency(doc):
    doc["relationships"] = [r for r in doc["relationships"]
                            if not r.get("comment", "").startswith("Depends: libc6 ")]


def alter_constraint(doc):
    for relationship in doc["relationships"]:
        if relationship.get("comment", "").startswith("Depends: libc6 "):
            relationship["comment"] = "Depends: libc6 (>= 2.17)"


def break_schema(doc):
    doc["packages"][0]["licenceConcluded"] = doc["packages"][0].pop("licenseConcluded")


class ReleaseBillsCheck(unittest.TestCase):
    def setUp(self):
        self.work = Path(tempfile.mkdtemp())
        self.folder = self.work / "release"
        shutil.copytree(RELEASE, self.folder, ignore=shutil.ignore_patterns("apt", "winget"))

    def tearDown(self):
        shutil.rmtree(self.work)

    def test_takes_the_release(self):
        self.assertEqual(release_faults(self.folder, SCHEMA), [])

    def test_refuses_each_fault(self):
        def rebuild_zip(folder):
            zip_path = next(folder.glob("*-windows-x64.zip"))
            with zipfile.ZipFile(zip_path, "a") as archive:
                top = archive.namelist()[0].split("/")[0]
                archive.writestr(f"{top}/ajout.txt", "un fichier de plus\n")
            sum_again(folder)

        def remove_bill(folder):
            bill(folder, "*deb12_amd64.deb").unlink()

        def unlist_bill(folder):
            name = bill(folder, "*-windows-x64.msi").name
            sums = folder / "SHA256SUMS"
            sums.write_text("".join(l for l in sums.read_text().splitlines(True) if name not in l))

        def in_bill(pattern, change):
            return lambda folder: (edit_bill(folder, pattern, change), sum_again(folder))

        cases = [
            ("file missing", in_bill("*.msi", drop_file), "Qt6Gui.dll, which Valdremo-"),
            ("other SHA-256", in_bill("*.zip", alter_file_sum),
             "platforms/qwindows.dll has another SHA-256"),
            ("file not installed", in_bill("*.msi", add_file), "lists LISEZMOI-1.2.txt, which"),
            ("package rebuilt", rebuild_zip, "does not describe Valdremo-"),
            ("dependency missing", in_bill("*deb13_amd64.deb", drop_dependency),
             "lacks Depends: libc6 (>= "),
            ("dependency's version", in_bill("*deb12_amd64.deb", alter_constraint),
             "names Depends: libc6 >= 2.17, which"),
            ("schema", in_bill("*.zip", break_schema), "not valid SPDX 2.3"),
            ("bill missing", remove_bill, "deb12_amd64.deb.spdx.json is missing"),
            ("bill not summed", unlist_bill, "SHA256SUMS does not list Valdremo-"),
        ]
        for label, change, fault in cases:
            with self.subTest(label):
                shutil.rmtree(self.folder)
                shutil.copytree(RELEASE, self.folder, ignore=shutil.ignore_patterns("apt", "winget"))
                change(self.folder)
                faults = release_faults(self.folder, SCHEMA)
                self.assertTrue(any(fault in f for f in faults), f"{fault!r} not among {faults}")


if __name__ == "__main__":
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    RELEASE, SCHEMA = Path(sys.argv[1]), sys.argv[2]
    unittest.main(argv=[sys.argv[0], *sys.argv[3:]])
