#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Checks a release folder's bills of materials against the SPDX 2.3 schema and against the
packages themselves: every package has its PACKAGE.spdx.json, and SHA256SUMS lists each one;
each is valid (JSON Schema Draft 2019-09) and describes its package by its SHA-256; a Windows
one lists every file that the MSI or the ZIP installs with its SHA-256, and no other; a .deb's
names every package of its Pre-Depends and Depends, as dpkg-deb reads them, and no other.

Usage: check_release_sbom.py RELEASE_DIR SCHEMA"""

import hashlib
import json
import re
import subprocess
import sys
from pathlib import Path

import jsonschema

sys.dont_write_bytecode = True
sys.path.insert(0, str(Path(__file__).resolve().parent))
from release_sbom import package_files, relations  # noqa: E402

PACKAGES = ("*-windows-x64.msi", "*-windows-x64.zip", "*.deb")


def sha256_of(data):
    return hashlib.sha256(data).hexdigest()


def checksum(element):
    return next((c["checksumValue"] for c in element.get("checksums", [])
                 if c["algorithm"] == "SHA256"), None)


def described(doc):
    ids = [r["relatedSpdxElement"] for r in doc.get("relationships", [])
           if r["spdxElementId"] == "SPDXRef-DOCUMENT" and r["relationshipType"] == "DESCRIBES"]
    return [p for p in doc.get("packages", []) if p["SPDXID"] in ids]


def windows_faults(name, doc, path):
    faults = []
    listed = {f["fileName"].removeprefix("./"): checksum(f) for f in doc.get("files", [])}
    installed = {n: sha256_of(d) for n, d in package_files(path).items()}
    for file, sha in installed.items():
        if file not in listed:
            faults.append(f"{name}: {file}, which {path.name} installs, is missing")
        elif listed[file] != sha:
            faults.append(f"{name}: {file} has another SHA-256 than in {path.name}")
    for file in sorted(set(listed) - set(installed)):
        faults.append(f"{name}: lists {file}, which {path.name} does not install")
    return faults


def debian_faults(name, doc, path, root):
    control = subprocess.run(["dpkg-deb", "-f", str(path), "Pre-Depends", "Depends"], check=True,
                             capture_output=True, text=True).stdout
    # With several fields asked for, dpkg-deb writes each as "Field: value".
    fields = re.findall(r"^((?:Pre-)?Depends): (.*(?:\n .*)*)", control, re.M)
    stated = {(kind, dependency, constraint) for kind, value in fields
              for dependency, constraint, _ in relations(value.replace("\n", " "))}
    listed = set()
    for relationship in doc["relationships"]:
        if relationship["spdxElementId"] == root["SPDXID"] \
                and relationship["relationshipType"] == "DEPENDS_ON":
            match = re.match(r"((?:Pre-)?Depends): (\S+)(?: \((.*?)\))?", relationship.get("comment", ""))
            target = next((p["name"] for p in doc["packages"]
                           if p["SPDXID"] == relationship["relatedSpdxElement"]), None)
            listed.add((match.group(1), target, match.group(3) or "") if match and match.group(2) == target
                       else ("?", target, relationship.get("comment", "")))
    faults = [f"{name}: lacks {kind}: {d}" + (f" ({c})" if c else "") for kind, d, c in sorted(stated - listed)]
    faults += [f"{name}: names {kind}: {d} {c}, which {path.name} does not state"
               for kind, d, c in sorted(listed - stated, key=str)]
    return faults


def release_faults(release, schema_path):
    release = Path(release)
    validator = jsonschema.Draft201909Validator(json.loads(Path(schema_path).read_text()))
    sums = (release / "SHA256SUMS").read_text() if (release / "SHA256SUMS").is_file() else ""
    summed = dict(reversed(line.split(maxsplit=1)) for line in sums.splitlines() if line.strip())
    faults = []
    packages = sorted(p for pattern in PACKAGES for p in release.glob(pattern))
    if not packages:
        return [f"{release} holds no package"]
    for path in packages:
        sbom = path.with_name(path.name + ".spdx.json")
        name = sbom.name
        if not sbom.is_file():
            faults.append(f"{name} is missing")
            continue
        if summed.get(name) != sha256_of(sbom.read_bytes()):
            faults.append(f"SHA256SUMS does not list {name} with its SHA-256")
        doc = json.loads(sbom.read_text(encoding="utf-8"))
        errors = sorted(validator.iter_errors(doc), key=lambda e: list(e.path))
        faults += [f"{name}: not valid SPDX 2.3: {e.json_path}: {e.message[:200]}" for e in errors]
        if errors:
            continue
        roots = described(doc)
        if len(roots) != 1 or roots[0].get("packageFileName") != path.name \
                or checksum(roots[0]) != sha256_of(path.read_bytes()):
            faults.append(f"{name} does not describe {path.name} by its SHA-256")
            continue
        if path.suffix == ".deb":
            faults += debian_faults(name, doc, path, roots[0])
        else:
            faults += windows_faults(name, doc, path)
    return faults


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    faults = release_faults(sys.argv[1], sys.argv[2])
    for fault in faults:
        print(f"sbom: {fault}", file=sys.stderr)
    if faults:
        sys.exit(1)
    print(f"sbom: every package of {sys.argv[1]} has its valid SPDX 2.3 document, which matches it")
