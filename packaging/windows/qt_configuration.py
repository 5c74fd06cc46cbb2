#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""How a Qt build was configured, as that build recorded it in its own mkspecs: for the whole
build (qconfig.pri, qmodule.pri) and for each module (modules/qt_lib_<module>.pri and its
_private twin), the features that are on and those that are off.

Run as a program, prints the part of the Windows notices that states the shipped Qt's
configuration.

Usage: qt_configuration.py QT_DIR"""

import re
import sys
import textwrap
from pathlib import Path

# The shipped modules, as the notices name them, and their names in Qt's module files.
SHIPPED_MODULES = {"QtCore": "core", "QtGui": "gui", "QtWidgets": "widgets"}
WHOLE_BUILD = "Toute la construction"
ON = "activées"
OFF = "désactivées"

# Only the plain assignments are Qt's feature lists: qconfig.pri adds qmake's own build kinds
# ("release", "build_all") with "+=".
FEATURE_LIST = re.compile(r"^QT\.\w+\.(enabled|disabled)_features = ?(.*)$", re.MULTILINE)


def _features_in(files):
    on, off = set(), set()
    for path in files:
        for kind, words in FEATURE_LIST.findall(path.read_text(encoding="utf-8")):
            (on if kind == "enabled" else off).update(words.split())
    return on, off


def recorded_features(qt_dir, module=None):
    """The features on and off that the build recorded for a module of SHIPPED_MODULES, or for
    the whole build when module is None."""
    mkspecs = Path(qt_dir, "mkspecs")
    if module is None:
        files = [mkspecs / "qconfig.pri", mkspecs / "qmodule.pri"]
    else:
        name = SHIPPED_MODULES[module]
        files = [mkspecs / "modules" / f"qt_lib_{name}{part}.pri" for part in ("", "_private")]
    for path in files:
        if not path.is_file():
            raise FileNotFoundError(f"{path} is missing: the Qt build's configuration is read there")
    return _features_in(files)


def build_kind(qt_dir):
    """How the notices name the build: its libraries and its mode, from qconfig.pri's QT_CONFIG
    and its compiler's version."""
    text = Path(qt_dir, "mkspecs", "qconfig.pri").read_text(encoding="utf-8")
    words = set(" ".join(re.findall(r"^QT_CONFIG \+?= (.*)$", text, re.MULTILINE)).split())
    gcc = re.search(r"^QT_GCC_MAJOR_VERSION = (\d+)$", text, re.MULTILINE)
    libraries = "statiques" if "static" in words else "partagées"
    mode = "Release" if "release" in words else "Debug"
    compiler = f"le GCC {gcc.group(1)} de MinGW-w64" if gcc else "le GCC de MinGW-w64"
    return f"avec {compiler}, en bibliothèques {libraries} ({mode})"


def _feature_lines(label, state, features):
    return textwrap.wrap(
        " ".join(sorted(features)),
        width=95,
        initial_indent=f"  {label}, {state} : ",
        subsequent_indent="    ",
        break_on_hyphens=False,
        break_long_words=False,
    )


def notice_text(qt_dir):
    """How the build was made, then every feature that it recorded: the whole build's, then each
    shipped module's that the whole build's lists do not already state."""
    lines = textwrap.wrap(
        "Construction : compilation croisée pour Windows 64 bits (x86_64-w64-mingw32) "
        f"{build_kind(qt_dir)}. Ses fonctions (« features »), activées et désactivées, telles "
        "que cette construction de Qt les a enregistrées dans ses fichiers mkspecs/qconfig.pri, "
        "mkspecs/qmodule.pri et mkspecs/modules/qt_lib_*.pri :",
        width=95,
    )
    whole_on, whole_off = recorded_features(qt_dir)
    lines += _feature_lines(WHOLE_BUILD, ON, whole_on) + _feature_lines(WHOLE_BUILD, OFF, whole_off)
    for module in SHIPPED_MODULES:
        on, off = recorded_features(qt_dir, module)
        lines += _feature_lines(module, ON, on - whole_on)
        lines += _feature_lines(module, OFF, off - whole_off)
    return "\n".join(lines)


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    print(notice_text(sys.argv[1]))
