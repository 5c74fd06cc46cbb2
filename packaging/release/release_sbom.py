#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Writes a release's software bills of materials: one SPDX 2.3 JSON document per package,
PACKAGE.spdx.json beside it. Everything in them is read from the files themselves.

- A Windows package (MSI or ZIP): Valdremo, with every file that it installs (SHA-1 and SHA-256);
  Qt's Core, Gui and Widgets and the two plugins, at the version of their DLL's version
  resource, with the code of other projects that Qt's own bill of materials of that build says
  each one holds (version, licence, copyright, CPE and PURL as that bill gives them); the MinGW
  runtime DLLs, at the version of the Debian package that the package's notice names; and each
  extra fix of the Qt's patches/applied-fixes.txt, as an annotation on the part that it fixes
  and as the shipped fix file's PATCH_APPLIED relationship to that part.
- A .deb: the package as its control file states it (dpkg-deb -f), its licence as its
  copyright file states it, and every package of its Pre-Depends and Depends, with the versions
  those fields ask for.

Usage: release_sbom.py QT_DIR DOWNLOAD_URL RELEASE_DIR PACKAGE...
QT_DIR is the Qt for MinGW that the Windows packages were built with (its qt6-mingw folder); the
Qt files that a package ships must be that Qt's, byte for byte. SOURCE_DATE_EPOCH, where set,
dates the documents."""

import hashlib
import io
import json
import os
import re
import subprocess
import sys
import tarfile
import tempfile
import zipfile
from datetime import datetime, timezone
from pathlib import Path, PurePosixPath

sys.dont_write_bytecode = True
# The Windows package's readers of Qt's bill of materials, its fixes and the version resource.
sys.path.insert(0, str(Path(__file__).resolve().parents[1] / "windows"))
from qt_bill_of_materials import read_bill  # noqa: E402
from qt_extra_fixes import FIXES_FOLDER, read_list  # noqa: E402
import windows_version_resource  # noqa: E402

TOOL = "Tool: valdremo-release_sbom.py"
SUPPLIER = "Organization: Les auteurs de Valdremo"
# The Qt files that a Windows package ships: where they are in the Qt, and their part's name.
QT_PARTS = {
    "Qt6Core.dll": ("bin/Qt6Core.dll", "Qt Core"),
    "Qt6Gui.dll": ("bin/Qt6Gui.dll", "Qt Gui"),
    "Qt6Widgets.dll": ("bin/Qt6Widgets.dll", "Qt Widgets"),
    "platforms/qwindows.dll": ("plugins/platforms/qwindows.dll", "Qt Windows platform plugin"),
    "styles/qmodernwindowsstyle.dll": ("plugins/styles/qmodernwindowsstyle.dll",
                                       "Qt modern Windows style plugin"),
}
# The MinGW runtime DLLs: the notice's section that names the Debian package each comes from,
# and their licence, which the copyright file that the notice ships beside it states.
MINGW_RUNTIME = {
    "libstdc++-6.dll": ("gcc-mingw-w64-runtime.copyright.txt", "GPL-3.0-or-later WITH GCC-exception-3.1"),
    "libgcc_s_seh-1.dll": ("gcc-mingw-w64-runtime.copyright.txt", "GPL-3.0-or-later WITH GCC-exception-3.1"),
    "libwinpthread-1.dll": ("mingw-w64-winpthreads.copyright.txt", "MIT AND BSD-3-Clause"),
}
# The bundled library that a fix's component names by its first word ("zlib 1.3.1 bundled…").
BUNDLED = re.compile(r"-qt-bundled-3rdparty-module-Bundled(\w+)$")


def fail(message):
    sys.exit(f"error: release_sbom: {message}")


def spdx_id(kind, name):
    return f"SPDXRef-{kind}-" + re.sub(r"[^A-Za-z0-9.]+", "-", name).strip("-")


def checksums(data, sha1=True):
    sums = [{"algorithm": "SHA256", "checksumValue": hashlib.sha256(data).hexdigest()}]
    if sha1:
        sums.insert(0, {"algorithm": "SHA1", "checksumValue": hashlib.sha1(data).hexdigest()})
    return sums


def created():
    epoch = int(os.environ.get("SOURCE_DATE_EPOCH", "0")) or int(datetime.now().timestamp())
    return datetime.fromtimestamp(epoch, timezone.utc).strftime("%Y-%m-%dT%H:%M:%SZ")


def document(name, url, package_data, describes):
    namespace = f"{url}/spdx/{name}-{hashlib.sha256(package_data).hexdigest()}"
    return {
        "spdxVersion": "SPDX-2.3",
        "dataLicense": "CC0-1.0",
        "SPDXID": "SPDXRef-DOCUMENT",
        "name": name,
        "documentNamespace": namespace,
        "creationInfo": {"created": created(), "creators": [TOOL, SUPPLIER]},
        "packages": [],
        "relationships": [{"spdxElementId": "SPDXRef-DOCUMENT", "relationshipType": "DESCRIBES",
                           "relatedSpdxElement": describes}],
    }


def relate(doc, subject, kind, target, comment=None):
    relationship = {"spdxElementId": subject, "relationshipType": kind, "relatedSpdxElement": target}
    if comment:
        relationship["comment"] = comment
    doc["relationships"].append(relationship)


# Windows packages

def package_files(path):
    """{path inside the installed folder: bytes} of a ZIP (its one top folder) or an MSI (what
    msiextract gives under its one top folder, as the MSI installs it into INSTALLDIR)."""
    if path.suffix == ".zip":
        with zipfile.ZipFile(path) as archive:
            files = {n: archive.read(n) for n in archive.namelist() if not n.endswith("/")}
    else:
        with tempfile.TemporaryDirectory() as work:
            subprocess.run(["msiextract", "-C", work, str(path)], check=True,
                           stdout=subprocess.DEVNULL)
            files = {p.relative_to(work).as_posix(): p.read_bytes()
                     for p in sorted(Path(work).rglob("*")) if p.is_file()}
    tops = {PurePosixPath(name).parts[0] for name in files}
    if len(tops) != 1:
        fail(f"{path.name} holds {len(tops)} top folders, not one")
    return {PurePosixPath(*PurePosixPath(n).parts[1:]).as_posix(): d for n, d in sorted(files.items())}


def verification_code(files):
    sha1s = sorted(hashlib.sha1(data).hexdigest() for data in files.values())
    return hashlib.sha1("".join(sha1s).encode()).hexdigest()


def external_refs(package):
    refs = []
    for value in package.external_refs:
        category, kind, locator = value.split(" ", 2)
        refs.append({"referenceCategory": category.replace("_", "-"), "referenceType": kind,
                     "referenceLocator": locator})
    return refs


def licence_refs(expression):
    return set(re.findall(r"LicenseRef-[A-Za-z0-9.-]+", expression))


def windows_document(path, qt_dir, url):
    package_data = path.read_bytes()
    files = package_files(path)
    program = files.get("Valdremo.exe")
    if program is None:
        fail(f"{path.name} holds no Valdremo.exe")
    version = windows_version_resource.version_of(program)
    if version is None:
        fail(f"{path.name}'s Valdremo.exe has no version resource")
    notice = files.get("LICENCES/LISEZMOI.txt", b"").decode("utf-8")
    copyright_line = next((line for line in files.get("LICENCES/Valdremo-MIT.txt", b"")
                           .decode("utf-8").splitlines() if line.startswith("Copyright")), None)
    if not notice or copyright_line is None:
        fail(f"{path.name} holds no LICENCES/LISEZMOI.txt or Valdremo-MIT.txt with a copyright line")

    root = "SPDXRef-Package-Valdremo"
    doc = document(path.name, url, package_data, root)
    file_ids = {name: spdx_id("File", name) for name in files}
    doc["packages"].append({
        "SPDXID": root, "name": "Valdremo", "versionInfo": version, "packageFileName": path.name,
        "supplier": SUPPLIER, "originator": SUPPLIER,
        "downloadLocation": f"{url}/{path.name}", "checksums": checksums(package_data),
        "filesAnalyzed": True, "packageVerificationCode": {
            "packageVerificationCodeValue": verification_code(files)},
        "hasFiles": list(file_ids.values()),
        "licenseConcluded": "MIT", "licenseDeclared": "MIT", "copyrightText": copyright_line,
        "licenseInfoFromFiles": ["NOASSERTION"],
        "primaryPackagePurpose": "INSTALL" if path.suffix == ".msi" else "ARCHIVE",
        "comment": "Valdremo's own code is under MIT; each package that it contains carries its "
                   "own licence.",
    })
    doc["files"] = [{"SPDXID": file_ids[name], "fileName": f"./{name}",
                     "checksums": checksums(data), "licenseConcluded": "NOASSERTION",
                     "copyrightText": "NOASSERTION"} for name, data in files.items()]

    bill_paths = sorted(Path(qt_dir, "sbom").glob("qtbase-*.spdx"))
    if len(bill_paths) != 1:
        fail(f"{qt_dir}/sbom holds {len(bill_paths)} qtbase bills of materials, not one")
    bill = read_bill(bill_paths[0])
    used_refs = set()
    third_party = {}
    parts = {}
    for shipped, (in_qt, label) in QT_PARTS.items():
        data = files.get(shipped)
        if data is None:
            fail(f"{path.name} holds no {shipped}")
        if data != Path(qt_dir, in_qt).read_bytes():
            fail(f"{path.name}'s {shipped} is not {qt_dir}/{in_qt}: the packages were built with "
                 "another Qt")
        module = bill.package_shipping(PurePosixPath(shipped).name)
        if module is None:
            fail(f"{bill_paths[0].name} lists no package that builds {shipped}")
        dll_version = windows_version_resource.version_of(data)
        if dll_version != module.version:
            fail(f"{shipped}'s version resource says {dll_version}, Qt's bill {module.version}")
        part = spdx_id("Package", label)
        parts[module.spdx_id] = part
        declared = module.tags.get("PackageLicenseDeclared", "NOASSERTION")
        used_refs |= licence_refs(declared)
        doc["packages"].append({
            "SPDXID": part, "name": label, "versionInfo": dll_version,
            "packageFileName": PurePosixPath(shipped).name,
            "supplier": module.tags.get("PackageSupplier", "NOASSERTION"),
            "downloadLocation": module.tags.get("PackageDownloadLocation", "NOASSERTION"),
            "checksums": checksums(data), "filesAnalyzed": False,
            # The packages ship Qt under the LGPL-3.0, as their notice says.
            "licenseConcluded": "LGPL-3.0-only", "licenseDeclared": declared,
            "copyrightText": "\n".join(module.copyright_lines) or "NOASSERTION",
            "externalRefs": external_refs(module), "primaryPackagePurpose": "LIBRARY",
        })
        relate(doc, root, "CONTAINS", part)
        relate(doc, part, "CONTAINS", file_ids[shipped])
        for piece in bill.third_party_under([module]):
            key = (piece.name, piece.version)
            if key not in third_party:
                third_party[key] = (spdx_id("Package", f"{piece.name}-{piece.version}"), piece)
                used_refs |= licence_refs(piece.licence)
                entry = {
                    "SPDXID": third_party[key][0], "name": piece.name,
                    "supplier": piece.tags.get("PackageSupplier", "NOASSERTION"),
                    "downloadLocation": piece.tags.get("PackageDownloadLocation", "NOASSERTION"),
                    "filesAnalyzed": False, "licenseConcluded": piece.licence,
                    "licenseDeclared": "NOASSERTION",
                    "copyrightText": "\n".join(piece.copyright_lines) or "NOASSERTION",
                    "externalRefs": external_refs(piece),
                    "comment": f"Compiled into {PurePosixPath(shipped).name}, from Qt's bill of "
                               f"materials ({piece.spdx_id}).",
                }
                if piece.version:
                    entry["versionInfo"] = piece.version
                doc["packages"].append(entry)
            parts.setdefault(piece.spdx_id, third_party[key][0])
            relate(doc, part, "CONTAINS", third_party[key][0])

    for shipped, (copyright_file, licence) in MINGW_RUNTIME.items():
        data = files.get(shipped)
        if data is None:
            fail(f"{path.name} holds no {shipped}")
        named = re.search(rf"{re.escape(copyright_file)}, le fichier copyright du paquet Debian\s+"
                          r"(\S+)\s+(\S+?)[,\s]", notice)
        if named is None:
            fail(f"{path.name}'s notice names no Debian package for {shipped}")
        debian_package, debian_version = named.groups()
        part = spdx_id("Package", shipped)
        doc["packages"].append({
            "SPDXID": part, "name": PurePosixPath(shipped).stem, "versionInfo": debian_version,
            "packageFileName": shipped, "supplier": "Organization: Debian",
            "downloadLocation": "NOASSERTION", "checksums": checksums(data),
            "filesAnalyzed": False, "licenseConcluded": licence, "licenseDeclared": licence,
            "copyrightText": "NOASSERTION",
            "externalRefs": [{"referenceCategory": "PACKAGE-MANAGER", "referenceType": "purl",
                              "referenceLocator": f"pkg:deb/debian/{debian_package}@"
                                                  f"{debian_version}"}],
            "comment": f"From Debian's {debian_package} {debian_version}, stripped by the build; "
                       f"its licence: LICENCES/{copyright_file}.",
            "primaryPackagePurpose": "LIBRARY",
        })
        relate(doc, root, "CONTAINS", part)
        relate(doc, part, "CONTAINS", file_ids[shipped])

    _, fixes = read_list(qt_dir)
    for fix in fixes:
        target = fixed_part(fix, bill, parts)
        if target is None:
            fail(f"{fix.file} fixes '{fix.component}', which is no part of {path.name}")
        package = next(p for p in doc["packages"] if p["SPDXID"] == target)
        package.setdefault("annotations", []).append({
            "annotationDate": created(), "annotationType": "OTHER", "annotator": TOOL,
            "comment": f"Fix applied to the source: {fix.file} ({' '.join(fix.cves)}); "
                       f"{fix.component}; origin: {fix.origin}; SHA-256 {fix.sha256}",
        })
        shipped_fix = f"LICENCES/{FIXES_FOLDER}/{fix.file}"
        if shipped_fix not in file_ids:
            fail(f"{path.name} does not ship {shipped_fix}")
        relate(doc, file_ids[shipped_fix], "PATCH_APPLIED", target, " ".join(fix.cves))

    if used_refs:
        doc["hasExtractedLicensingInfos"] = [
            {"licenseId": ref, "extractedText": licence_text(qt_dir, ref)} for ref in sorted(used_refs)]
    return doc


def fixed_part(fix, bill, parts):
    """The SPDXID in the document of the part that a fix's component names: a Qt module
    ("qtbase Core, …") or a library that Qt bundles ("zlib 1.3.1 bundled in qtbase, …")."""
    module = re.match(r"qtbase (\w+)\b", fix.component)
    if module:
        return parts.get(f"SPDXRef-Package-qtbase-qt-module-{module.group(1)}")
    library = fix.component.split()[0].lower()
    for bill_id in bill.packages:
        match = BUNDLED.search(bill_id)
        if match and match.group(1).lower() == library and bill_id in parts:
            return parts[bill_id]
    return None


def licence_text(qt_dir, ref):
    path = Path(qt_dir, "licenses", f"{ref}.txt")
    if not path.is_file():
        fail(f"{ref} has no text in {qt_dir}/licenses")
    return path.read_text(encoding="utf-8")


# Debian packages

def relations(field):
    """[(name, version constraint or "", [alternative names])] of a Depends-like field."""
    result = []
    for group in filter(None, (part.strip() for part in field.split(","))):
        alternatives = [a.strip() for a in group.split("|")]
        for alternative in alternatives:
            match = re.fullmatch(r"([a-z0-9][a-z0-9+.-]+)(?::\w+)?\s*(?:\((.+)\))?\s*(?:\[.*\])?",
                                 alternative)
            if match is None:
                fail(f"cannot read the relation '{alternative}'")
            others = [a for a in alternatives if a != alternative]
            result.append((match.group(1), (match.group(2) or "").strip(), others))
    return result


def control_field(path, name):
    return subprocess.run(["dpkg-deb", "-f", str(path), name], check=True, capture_output=True,
                          text=True).stdout.strip()


def debian_licence(path, package):
    """The licence of the copyright file's "Files: *" paragraph (Debian's machine-readable
    format)."""
    tar = subprocess.run(["dpkg-deb", "--fsys-tarfile", str(path)], check=True,
                         capture_output=True).stdout
    with tarfile.open(fileobj=io.BytesIO(tar)) as files:
        member = files.extractfile(f"./usr/share/doc/{package}/copyright")
        text = member.read().decode("utf-8") if member else ""
    for paragraph in text.split("\n\n"):
        if re.search(r"^Files:\s*\*\s*$", paragraph, re.M):
            licence = re.search(r"^License:\s*(\S+)", paragraph, re.M)
            if licence:
                return licence.group(1).replace("Expat", "MIT")
    return "NOASSERTION"


def debian_document(path, url):
    package_data = path.read_bytes()
    name = control_field(path, "Package")
    version = control_field(path, "Version")
    architecture = control_field(path, "Architecture")
    maintainer = control_field(path, "Maintainer")
    root = spdx_id("Package", f"deb-{name}")
    doc = document(path.name, url, package_data, root)
    licence = debian_licence(path, name)
    supplier = re.sub(r"^(.*?)\s*<(.*)>$", r"Organization: \1 (\2)", maintainer)
    doc["packages"].append({
        "SPDXID": root, "name": name, "versionInfo": version, "packageFileName": path.name,
        "supplier": supplier, "downloadLocation": f"{url}/{path.name}",
        "checksums": checksums(package_data), "filesAnalyzed": False,
        "licenseConcluded": licence, "licenseDeclared": licence, "copyrightText": "NOASSERTION",
        "summary": control_field(path, "Description").splitlines()[0],
        "externalRefs": [{"referenceCategory": "PACKAGE-MANAGER", "referenceType": "purl",
                          "referenceLocator": f"pkg:deb/valdremo/{name}@{version}?arch={architecture}"}],
        "primaryPackagePurpose": "INSTALL",
    })
    for field in ("Pre-Depends", "Depends"):
        for dependency, constraint, others in relations(control_field(path, field)):
            dependency_id = spdx_id("Package", f"deb-{dependency}")
            if all(p["SPDXID"] != dependency_id for p in doc["packages"]):
                doc["packages"].append({
                    "SPDXID": dependency_id, "name": dependency, "downloadLocation": "NOASSERTION",
                    "filesAnalyzed": False, "licenseConcluded": "NOASSERTION",
                    "licenseDeclared": "NOASSERTION", "copyrightText": "NOASSERTION",
                    "externalRefs": [{"referenceCategory": "PACKAGE-MANAGER",
                                      "referenceType": "purl",
                                      "referenceLocator": f"pkg:deb/debian/{dependency}"}],
                })
            comment = f"{field}: {dependency}" + (f" ({constraint})" if constraint else "")
            if others:
                comment += " | " + " | ".join(others)
            relate(doc, root, "DEPENDS_ON", dependency_id, comment)
    return doc


def main(qt_dir, url, release_dir, packages):
    for name in packages:
        path = Path(release_dir, name)
        if path.suffix in (".msi", ".zip"):
            doc = windows_document(path, qt_dir, url)
        elif path.suffix == ".deb":
            doc = debian_document(path, url)
        else:
            fail(f"{name} is neither a Windows package nor a .deb")
        output = path.with_name(path.name + ".spdx.json")
        output.write_text(json.dumps(doc, indent=2, ensure_ascii=False) + "\n", encoding="utf-8")
        print(f"{output.name}: {len(doc['packages'])} packages, {len(doc.get('files', []))} files,"
              f" {output.stat().st_size} bytes")


if __name__ == "__main__":
    if len(sys.argv) < 5:
        sys.exit(__doc__)
    main(sys.argv[1], sys.argv[2].rstrip("/"), sys.argv[3], sys.argv[4:])
