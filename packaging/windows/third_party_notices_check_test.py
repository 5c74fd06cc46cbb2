#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""The notices check's own test: it takes the notices of a deployed Windows folder as they are,
and refuses each kind of fault made in a copy of them: an entry, a copyright line or a licence
text missing, a feature of Qt's build misstated, the French catalogue's source unnamed, another
licence given as Valdremo's own, Qt's source package or one of its extra fixes unnamed, a shipped
fix altered, a bundled library named at another version than the one its DLL reports.

Usage: third_party_notices_check_test.py QT_DIR DEPLOYED_FOLDER [unittest options]"""

import hashlib
import re
import shutil
import sys
import tempfile
import unittest
from pathlib import Path

sys.dont_write_bytecode = True
sys.path.insert(0, str(Path(__file__).resolve().parent))
from third_party_notices_check import missing_notices  # noqa: E402

QT_DIR = None
DEPLOYED = None


def edit_notice(folder, change):
    notice = folder / "LICENCES" / "LISEZMOI.txt"
    notice.write_text(change(notice.read_text(encoding="utf-8")), encoding="utf-8")


def drop_entry(folder):
    edit_notice(folder, lambda text: re.sub(r"^\* MD4C .*?(?:\n\n|\Z)", "", text, flags=re.M | re.S))


def drop_copyright(folder):
    edit_notice(folder, lambda text: text.replace("  Copyright (C) 2015-2021 Intel Corporation\n", ""))


def drop_licence(folder):
    (folder / "LICENCES" / "qt-tiers" / "FTL.txt").unlink()


# This Qt is built without the MIME database, and with the Windows 11 style.
def drop_feature_off(folder):
    edit_notice(folder, lambda text: re.sub(r" mimetype( |$)", r"\1", text, flags=re.M))


def name_feature_on_off(folder):
    edit_notice(folder, lambda text: re.sub(r"^(  QtWidgets, désactivées : )",
                                            r"\1style-windows11 ", text, flags=re.M))


def drop_catalogue_source(folder):
    edit_notice(folder, lambda text: text.replace("apt-get source qt6-translations=", "apt-get source "))


def replace_own_licence(folder):
    shutil.copyfile(folder / "LICENCES" / "LGPL-3.0.txt", folder / "LICENCES" / "Valdremo-MIT.txt")


def drop_fix(folder):
    edit_notice(folder, lambda text: re.sub(r"^\* 05-CVE-2026-105923-.*?\n\n", "", text, flags=re.M | re.S))


def alter_shipped_fix(folder):
    with open(folder / "LICENCES" / "qt-correctifs" / "12-libpng-CVE-2026-46675.patch", "a") as fix:
        fix.write("\n")


def drop_shipped_list(folder):
    (folder / "LICENCES" / "qt-correctifs" / "applied-fixes.txt").unlink()


def name_other_source(folder):
    edit_notice(folder, lambda text: re.sub(r"qt6-base=(\S+)\+deb13u\d+ ", r"qt6-base=\1 ", text))


def name_older_libpng(folder):
    edit_notice(folder, lambda text: re.sub(r"^\* LibPNG \S+$", "* LibPNG 1.6.45", text, flags=re.M))


def edit_dll(folder, dll, pattern, replacement):
    path = folder / dll
    path.write_bytes(re.sub(pattern, replacement, path.read_bytes()))


# A DLL rebuilt with another library than the notices were written for.
def ship_other_libpng(folder):
    edit_dll(folder, "Qt6Gui.dll", rb"libpng version \d+\.\d+\.\d+", b"libpng version 1.0.99")


def ship_other_zlib(folder):
    edit_dll(folder, "Qt6Core.dll", rb"\x00\d+\.\d+\.\d+ \(Qt\)\x00", b"\x001.0.99 (Qt)\x00")


class NoticesCheck(unittest.TestCase):
    def setUp(self):
        self.work = Path(tempfile.mkdtemp())
        self.folder = self.work / "Valdremo"

    def tearDown(self):
        shutil.rmtree(self.work)

    def fresh_copy(self):
        shutil.rmtree(self.folder, ignore_errors=True)
        shutil.copytree(DEPLOYED, self.folder)

    def folder_hash(self):
        digest = hashlib.sha256()
        for path in sorted(self.folder.rglob("*")):
            digest.update(path.as_posix().encode())
            if path.is_file():
                digest.update(path.read_bytes())
        return digest.hexdigest()

    def test_takes_the_deployed_notices(self):
        self.fresh_copy()
        self.assertEqual(missing_notices(QT_DIR, self.folder), [])

    def test_refuses_each_fault(self):
        cases = [
            (drop_entry, "LISEZMOI.txt has no entry '* MD4C"),
            (drop_copyright, "lacks the copyright line 'Copyright (C) 2015-2021 Intel Corporation'"),
            (drop_licence, "qt-tiers/FTL.txt is missing"),
            (drop_feature_off, "feature mimetype is off, and not named off"),
            (name_feature_on_off, "feature style-windows11 is on, and named off"),
            (drop_catalogue_source, "does not name the source of translations\\qtbase_fr.qm"),
            (replace_own_licence, "Valdremo-MIT.txt is not the repository's LICENSE"),
            (drop_fix, "does not name the fix 05-CVE-2026-105923-qtbase-6.8-0001.diff (CVE-2026-105923)"),
            (alter_shipped_fix, "qt-correctifs/12-libpng-CVE-2026-46675.patch is not the fix as applied"),
            (drop_shipped_list, "qt-correctifs/applied-fixes.txt is not the Qt's list of its fixes"),
            (name_other_source, "does not name Qt's source package qt6-base"),
            (name_older_libpng, "LibPNG: LISEZMOI.txt names 1.6.45, Qt6Gui.dll reports"),
            (ship_other_libpng, "Qt6Gui.dll reports 1.0.99"),
            (ship_other_zlib, "Qt6Core.dll reports 1.0.99"),
        ]
        for change, fault in cases:
            with self.subTest(change=change.__name__):
                self.fresh_copy()
                before = self.folder_hash()
                change(self.folder)
                # A change that missed its text would pass for the check's refusal.
                self.assertNotEqual(self.folder_hash(), before, "the change changed nothing")
                faults = missing_notices(QT_DIR, self.folder)
                self.assertTrue(any(fault in f for f in faults), f"{fault!r} not among {faults}")


if __name__ == "__main__":
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    QT_DIR, DEPLOYED = sys.argv[1], Path(sys.argv[2])
    unittest.main(argv=[sys.argv[0], *sys.argv[3:]])
