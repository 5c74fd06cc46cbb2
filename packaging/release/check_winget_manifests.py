# SPDX-License-Identifier: MIT
"""Checks a release's Windows Package Manager manifests: each one valid against the schema of its
type, the four of one version together, and what they say of the installers true of the files
themselves: the sha256 of the MSI and the ZIP, the MSI's ProductCode and UpgradeCode, the
program's path inside the ZIP. Needs Debian's python3-jsonschema and python3-yaml.

Usage: check_winget_manifests.py WINGET_FOLDER SCHEMA_FOLDER RELEASE_FOLDER
"""

import hashlib
import json
import pathlib
import subprocess
import sys
import zipfile

import jsonschema
import yaml


def sha256(path):
    return hashlib.sha256(path.read_bytes()).hexdigest().upper()


def fail(message):
    raise SystemExit(f"error: winget manifests: {message}")


def main():
    winget, schemas, release = (pathlib.Path(argument) for argument in sys.argv[1:])
    manifests = sorted(winget.glob("manifests/*/*/*/*/*.yaml"))
    if len(manifests) != 4:
        fail(f"{len(manifests)} manifests in {winget}, not the version, the installer and two locales")
    by_type = {}
    for path in manifests:
        manifest = yaml.safe_load(path.read_text(encoding="utf-8"))
        kind = manifest["ManifestType"]
        schema_file = schemas / f"manifest.{kind}.{manifest['ManifestVersion']}.json"
        # The schemas are written with a byte order mark.
        schema = json.loads(schema_file.read_text(encoding="utf-8-sig"))
        try:
            jsonschema.validate(manifest, schema)
        except jsonschema.ValidationError as error:
            fail(f"{path.name} is not a valid {kind} manifest: {error.message}")
        by_type.setdefault(kind, []).append(manifest)
        print(f"{path.relative_to(winget)}: a valid {kind} manifest")

    version = by_type["version"][0]
    identifier, package_version = version["PackageIdentifier"], version["PackageVersion"]
    folder = manifests[0].parent
    publisher, name = identifier.split(".", 1)
    expected_folder = winget / "manifests" / publisher[0].lower() / publisher / name / package_version
    if folder != expected_folder:
        fail(f"{folder} is not the community repository's {expected_folder}")
    for kind, found in by_type.items():
        for manifest in found:
            if (manifest["PackageIdentifier"], manifest["PackageVersion"]) != (identifier, package_version):
                fail(f"the {kind} manifest names another package or version")
    locales = {manifest["PackageLocale"] for manifest in by_type["defaultLocale"] + by_type["locale"]}
    if by_type["defaultLocale"][0]["PackageLocale"] != version["DefaultLocale"] or locales != {"fr-FR", "en-US"}:
        fail(f"the locales are {sorted(locales)}, the default {version['DefaultLocale']}")

    installers = {entry["InstallerType"]: entry for entry in by_type["installer"][0]["Installers"]}
    msi = release / f"Valdremo-{package_version}-windows-x64.msi"
    archive = release / f"Valdremo-{package_version}-windows-x64.zip"
    table = subprocess.run(["msiinfo", "export", str(msi), "Property"], check=True,
                           capture_output=True, text=True).stdout
    properties = dict(line.split("\t", 1) for line in table.splitlines()[3:])
    checks = [
        ("the MSI's sha256", installers["msi"]["InstallerSha256"], sha256(msi)),
        ("the ZIP's sha256", installers["zip"]["InstallerSha256"], sha256(archive)),
        ("the MSI's ProductCode", installers["msi"]["ProductCode"], properties["ProductCode"]),
        ("the MSI's UpgradeCode", installers["msi"]["AppsAndFeaturesEntries"][0]["UpgradeCode"],
         properties["UpgradeCode"]),
        ("the MSI's scope", installers["msi"]["Scope"], "machine"),
        ("the ZIP's kind", installers["zip"]["NestedInstallerType"], "portable"),
    ]
    with zipfile.ZipFile(archive) as opened:
        program = installers["zip"]["NestedInstallerFiles"][0]["RelativeFilePath"]
        checks.append(("the program inside the ZIP", program.replace("\\", "/") in opened.namelist(), True))
    for what, said, true in checks:
        if said != true:
            fail(f"{what}: the manifest says {said}, the file {true}")
        print(f"{what}: {said}")


if __name__ == "__main__":
    main()
