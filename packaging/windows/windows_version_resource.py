# SPDX-License-Identifier: MIT
"""Reads the version resource (VS_VERSIONINFO) of a Windows executable or DLL from its bytes, as
Windows' own GetFileVersionInfo would: the fixed file version and the first string table."""

import re
import struct

KEY = "VS_VERSION_INFO".encode("utf-16-le")
FIXED_SIGNATURE = 0xFEEF04BD


def _aligned(start, offset):
    return start + ((offset - start + 3) & ~3)


def _block(data, start, offset):
    """One node of the resource's tree: (key, value bytes, is text, children), and its end."""
    length, value_length, is_text = struct.unpack_from("<HHH", data, offset)
    end = offset + length
    key_end = offset + 6
    while data[key_end : key_end + 2] != b"\0\0":
        key_end += 2
    key = data[offset + 6 : key_end].decode("utf-16-le")
    value_start = _aligned(start, key_end + 2)
    value_size = value_length * 2 if is_text else value_length
    value = data[value_start : value_start + value_size]
    children = []
    child = _aligned(start, value_start + value_size)
    while child < end:
        node, child_end = _block(data, start, child)
        children.append(node)
        child = _aligned(start, child_end)
    return (key, value, bool(is_text), children), end


def read(data):
    """{"FileVersion": "6.8.2.0", "ProductVersion": …, every string of the first string table},
    with "fixed" the VS_FIXEDFILEINFO's file version ("6.8.2.0"); None without a resource."""
    found = data.find(KEY)
    if found < 6:
        return None
    start = found - 6
    (key, value, _, children), _ = _block(data, start, start)
    signature, _, ms, ls = struct.unpack_from("<IIII", value) if len(value) >= 16 else (0, 0, 0, 0)
    if key != "VS_VERSION_INFO" or signature != FIXED_SIGNATURE:
        return None
    result = {"fixed": f"{ms >> 16}.{ms & 0xFFFF}.{ls >> 16}.{ls & 0xFFFF}"}
    for name, _, _, tables in children:
        if name == "StringFileInfo" and tables:
            for string_key, string_value, _, _ in tables[0][3]:
                result[string_key] = string_value.decode("utf-16-le").rstrip("\0")
    return result


def version_of(data):
    """The file's version in three parts as its string table gives it ("6.8.2" of "6.8.2.0",
    "1.3.0"), else the fixed one's; None without a resource."""
    resource = read(data)
    if resource is None:
        return None
    text = resource.get("ProductVersion") or resource.get("FileVersion") or resource["fixed"]
    parts = re.findall(r"\d+", text)
    return ".".join(parts[:3]) if parts else None
