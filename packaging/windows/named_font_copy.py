#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""Writes a copy of a font whose family, style and full name are those given, with fontTools.

Usage: named_font_copy.py SOURCE TARGET FAMILY STYLE FULL_NAME
"""
import sys
from fontTools.ttLib import TTFont

source, target, family, style, full_name = sys.argv[1:]
font = TTFont(source, recalcTimestamp=False)
names = font["name"]
# The typographic family and style, where the source has them, would name it as before.
names.names = [name for name in names.names if name.nameID not in (16, 17)]
for name_id, text in ((1, family), (2, style), (4, full_name),
                      (6, full_name.replace(" ", "-"))):
    names.setName(text, name_id, 3, 1, 0x409)
    names.setName(text, name_id, 1, 0, 0)
font.save(target)
