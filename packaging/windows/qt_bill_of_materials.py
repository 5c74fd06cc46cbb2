# SPDX-License-Identifier: MIT
"""Reads Qt's SPDX bill of materials (tag-value, SPDX 2.3) of a Qt build: which third-party code
is compiled into the Qt files that a folder ships, and where each one's licence texts are.

Qt's own modules and plugins are packages "…-qt-module-…" and "…-qt-plugin-…"; the code of other
projects is "…-qt-3rdparty-sources-…" (an attribution) or "…-qt-bundled-3rdparty-module-…" (a
bundled library). "…-system-3rdparty-…" packages are libraries of the system that Qt links to,
not code compiled into it."""

import json
import re
from dataclasses import dataclass, field
from pathlib import Path, PurePosixPath

THIRD_PARTY = re.compile(r"-qt-(3rdparty-sources|bundled-3rdparty-module)-")
SPDX_OPERATORS = {"AND", "OR", "WITH"}


@dataclass(eq=False)
class Package:
    spdx_id: str
    tags: dict = field(default_factory=dict)
    depends_on: list = field(default_factory=list)
    contains: list = field(default_factory=list)
    external_refs: list = field(default_factory=list)  # "CATEGORY TYPE LOCATOR"

    @property
    def version(self):
        version = self.tags.get("PackageVersion", "")
        return "" if version in ("", "unknown", "NOASSERTION") else version

    @property
    def licence(self):
        return self.tags.get("PackageLicenseConcluded", "NOASSERTION")

    @property
    def licence_ids(self):
        """Every licence and exception that the expression names, in its order."""
        words = re.split(r"[\s()]+", self.licence)
        return [word for word in words if word and word not in SPDX_OPERATORS]

    @property
    def copyright_lines(self):
        text = self.tags.get("PackageCopyrightText", "NOASSERTION")
        if text in ("NOASSERTION", "NONE"):
            return []
        return [line.strip() for line in text.splitlines() if line.strip()]

    @property
    def comment_fields(self):
        """The "Name: …" lines and the attribution record that Qt notes in each comment."""
        comment = self.tags.get("PackageComment", "")
        fields = dict(re.findall(r"^\s*(Name|Entry index): (.*)$", comment, re.MULTILINE))
        record = re.search(r"Information extracted from:\s*(\S+)", comment)
        if record:
            fields["record"] = record.group(1)
        return fields

    @property
    def name(self):
        return self.comment_fields.get("Name", self.tags.get("PackageName", self.spdx_id))


@dataclass
class Bill:
    packages: dict
    files: dict  # file SPDXID -> FileName

    def package_shipping(self, file_name):
        """The package that holds the built file whose path in the bill ends with file_name."""
        wanted = PurePosixPath(file_name).parts
        for file_id, bill_name in self.files.items():
            if PurePosixPath(bill_name).parts[-len(wanted) :] == wanted:
                for package in self.packages.values():
                    if file_id in package.contains:
                        return package
        return None

    def third_party_under(self, roots):
        """Every third-party package that the roots depend on, directly or through others, in
        the bill's order."""
        seen = set()
        stack = [root.spdx_id for root in roots]
        while stack:
            spdx_id = stack.pop()
            if spdx_id in seen or spdx_id not in self.packages:
                continue
            seen.add(spdx_id)
            stack.extend(self.packages[spdx_id].depends_on)
        return [package for spdx_id, package in self.packages.items()
                if spdx_id in seen and THIRD_PARTY.search(spdx_id)]


def read_bill(path):
    packages = {}
    files = {}
    current = None
    tags = {}
    text = Path(path).read_text(encoding="utf-8")
    # A value in <text>…</text> may run over several lines.
    for match in re.finditer(r"^(\w+): (?:<text>(.*?)</text>|([^\n]*))$", text, re.MULTILINE | re.DOTALL):
        tag, value = match.group(1), match.group(2) if match.group(2) is not None else match.group(3)
        if tag == "PackageName":
            current, tags = None, {}
        if tag == "FileName":
            current, tags = None, {"FileName": value}
        if tag == "SPDXID":
            if "FileName" in tags:
                files[value] = tags["FileName"]
            else:
                current = packages.setdefault(value, Package(value))
                current.tags.update(tags)
            continue
        if tag == "Relationship":
            subject, kind, target = value.split()[:3]
            package = packages.setdefault(subject, Package(subject))
            if kind == "DEPENDS_ON":
                package.depends_on.append(target)
            elif kind == "CONTAINS":
                package.contains.append(target)
            continue
        if tag == "ExternalRef" and current is not None:
            current.external_refs.append(value)
            continue
        if current is not None:
            current.tags.setdefault(tag, value)
        else:
            tags.setdefault(tag, value)
    return Bill(packages, files)


def licence_text(qt_dir, package, licence_id):
    """The text of one licence that a package names: Qt's file for the SPDX identifier or, for
    an identifier that has none, the licence files that the package's attribution record names."""
    qt_dir = Path(qt_dir)
    licence_file = qt_dir / "licenses" / f"{licence_id}.txt"
    if licence_file.is_file():
        return licence_file.read_text(encoding="utf-8")
    fields = package.comment_fields
    record_path = fields.get("record", "")
    source_part = re.sub(r"^.*?/qtbase/", "", record_path)
    record_file = qt_dir / "licenses" / "attributions" / source_part
    if not source_part or not record_file.is_file():
        raise FileNotFoundError(f"no text for {licence_id}, named by {package.name}")
    records = json.loads(record_file.read_text(encoding="utf-8"))
    if isinstance(records, dict):
        records = [records]
    record = records[int(fields.get("Entry index", "0"))]
    names = record.get("LicenseFiles") or record.get("LicenseFile")
    names = names if isinstance(names, list) else [names]
    return "\n".join((record_file.parent / name).read_text(encoding="utf-8") for name in names)
