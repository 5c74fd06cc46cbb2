#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""The notices check's own test: it takes the notices of a deployed Windows folder as they are,
and refuses each kind of fault made in a copy of them: an entry, a copyright line or a licence
text missing, a feature of Qt's build misstated, the French catalogue's source unnamed, another
licence given as Valdremo's own.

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


class NoticesCheck(unittest.TestCase):
    def setUp(self):
        self.work = Path(tempfile.mkdtemp())
        self.folder = self.work / "Valdremo"

    def tearDown(self):
        shutil.rmtree(self.work)

    def fresh_copy(self):
        shutil.rmtree(self.folder, ignore_errors=True)
        shutil.copytree(DEPLOYED, self.folder)

    def notices_hash(self):
        digest = hashlib.sha256()
        for path in sorted((self.folder / "LICENCES").rglob("*")):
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
        ]
        for change, fault in cases:
            with self.subTest(change=change.__name__):
                self.fresh_copy()
                before = self.notices_hash()
                change(self.folder)
                # A change that missed its text would pass for the check's refusal.
                self.assertNotEqual(self.notices_hash(), before, "the change changed nothing")
                faults = missing_notices(QT_DIR, self.folder)
                self.assertTrue(any(fault in f for f in faults), f"{fault!r} not among {faults}")


if __name__ == "__main__":
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    QT_DIR, DEPLOYED = sys.argv[1], Path(sys.argv[2])
    unittest.main(argv=[sys.argv[0], *sys.argv[3:]])
