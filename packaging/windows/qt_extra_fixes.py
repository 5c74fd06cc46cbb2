#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""The source that a Qt for MinGW was built from, as the Qt records it in
patches/applied-fixes.txt: Debian's qt6-base source package (its version is named in the
list's comment lines), then the extra fixes of that folder, one a line, five fields separated by
a tab: file, CVE (several: separated by a space), component, origin, SHA-256 of the file.

Run as a program, prints the source package's version (source-version), or the part of the
Windows notices that names the extra fixes (notice).

Usage: qt_extra_fixes.py QT_DIR source-version|notice"""

import re
import sys
import textwrap
from dataclasses import dataclass
from pathlib import Path

# Where the packages ship the fixes, inside their LICENCES folder.
FIXES_FOLDER = "qt-correctifs"
LIST_NAME = "applied-fixes.txt"


@dataclass
class Fix:
    file: str
    cves: list
    component: str
    origin: str
    sha256: str


def list_path(qt_dir):
    return Path(qt_dir, "patches", LIST_NAME)


def read_list(qt_dir):
    """The source package's version and the fixes, in the order applied."""
    path = list_path(qt_dir)
    if not path.is_file():
        raise FileNotFoundError(f"{path} is missing: it records the source that this Qt was built from")
    text = path.read_text(encoding="utf-8")
    comments = " ".join(line.lstrip("# ") for line in text.splitlines() if line.startswith("#"))
    source = re.search(r"\bqt6-base\s+(\d[^\s(),;]*)", comments)
    if source is None:
        raise ValueError(f"{path} names no qt6-base version in its comment lines")
    fixes = []
    for number, line in enumerate(text.splitlines(), 1):
        if not line.strip() or line.startswith("#"):
            continue
        fields = line.split("\t")
        if len(fields) != 5 or not re.fullmatch(r"[0-9a-f]{64}", fields[4]):
            raise ValueError(f"{path}:{number}: not file, CVE, component, origin, SHA-256")
        fixes.append(Fix(fields[0], fields[1].split(), fields[2], fields[3], fields[4]))
    return source.group(1), fixes


def entry(fix):
    """One fix as the notice names it: the first line is "* FILE : CVE…"."""
    lines = textwrap.wrap(f"* {fix.file} : {' '.join(fix.cves)}", width=95, subsequent_indent="    ",
                          break_on_hyphens=False, break_long_words=False)
    for label, value in (("Composant", fix.component), ("Origine", fix.origin),
                         ("SHA-256", fix.sha256)):
        lines += textwrap.wrap(f"{label} : {value}", width=95, initial_indent="  ",
                               subsequent_indent="    ", break_on_hyphens=False,
                               break_long_words=False)
    return "\n".join(lines)


def notice_text(qt_dir):
    version, fixes = read_list(qt_dir)
    intro = textwrap.wrap(
        f"Correctifs de sécurité ajoutés : après ceux de Debian, la source de Qt a reçu ces "
        f"{len(fixes)} correctifs, dans cet ordre (chacun avec « patch -p1 » dans le dossier que "
        f"son en-tête nomme). Ils corrigent du code compilé dans les DLL de Qt. Chaque fichier "
        f"est dans le dossier {FIXES_FOLDER}, avec leur liste ({LIST_NAME}) : le paquet source "
        f"qt6-base {version} et ces fichiers forment ensemble la source du Qt livré ici.",
        width=95,
        break_on_hyphens=False,
    )
    return "\n".join(intro) + "\n\n" + "\n\n".join(entry(fix) for fix in fixes)


if __name__ == "__main__":
    if len(sys.argv) != 3 or sys.argv[2] not in ("source-version", "notice"):
        sys.exit(__doc__)
    try:
        source_version, _ = read_list(sys.argv[1])
        print(source_version if sys.argv[2] == "source-version" else notice_text(sys.argv[1]))
    except (OSError, ValueError) as error:
        sys.exit(f"error: {error}")
