# SPDX-License-Identifier: MIT
"""Writes the Windows Package Manager's multi-file manifests for one release of Valdremo, in the
community repository's layout (manifests/<letter>/<Publisher>/<Name>/<version>/), from the
release's own MSI and ZIP: their sha256, the MSI's ProductCode and UpgradeCode, the program's
path inside the ZIP. Nothing is written twice by hand.

Usage: winget_manifests.py VERSION MSI ZIP DOWNLOAD_URL OUT_FOLDER
"""

import hashlib
import pathlib
import subprocess
import sys
import zipfile

# The Windows Package Manager knows the package by this identifier for good: a new one would
# be another package to its users, whose upgrades would stop.
PUBLISHER = "Valdremo"
NAME = "Valdremo"
IDENTIFIER = f"{PUBLISHER}.{NAME}"
MANIFEST_VERSION = "1.12.0"
SCHEMA = "https://aka.ms/winget-manifest.{kind}.1.12.0.schema.json"


def sha256(path):
    digest = hashlib.sha256()
    with open(path, "rb") as file:
        for block in iter(lambda: file.read(1 << 20), b""):
            digest.update(block)
    return digest.hexdigest().upper()


def msi_properties(path):
    """The MSI's Property table, as msitools' msiinfo exports it."""
    table = subprocess.run(["msiinfo", "export", str(path), "Property"], check=True,
                           capture_output=True, text=True).stdout
    properties = {}
    for line in table.splitlines()[3:]:
        name, _, value = line.partition("\t")
        properties[name] = value
    return properties


def program_in_zip(path):
    """The path of Valdremo.exe inside the ZIP, with Windows' separators."""
    with zipfile.ZipFile(path) as archive:
        programs = [name for name in archive.namelist() if name.endswith("/Valdremo.exe")
                    and name.count("/") == 1]
    if len(programs) != 1:
        raise SystemExit(f"{path}: no single Valdremo.exe at the top folder's root")
    return programs[0].replace("/", "\\")


def header(kind, version):
    return (f"# yaml-language-server: $schema={SCHEMA.format(kind=kind)}\n"
            f"PackageIdentifier: {IDENTIFIER}\n"
            f"PackageVersion: {version}\n")


def footer(manifest_type):
    return f"ManifestType: {manifest_type}\nManifestVersion: {MANIFEST_VERSION}\n"


def quoted(text):
    return "'" + text.replace("'", "''") + "'"


def main():
    version, msi, archive, url, out = sys.argv[1:]
    msi, archive = pathlib.Path(msi), pathlib.Path(archive)
    url = url.rstrip("/")
    properties = msi_properties(msi)
    if properties.get("ProductVersion") != version:
        raise SystemExit(f"{msi} is version {properties.get('ProductVersion')}, not {version}")
    folder = pathlib.Path(out, "manifests", PUBLISHER[0].lower(), PUBLISHER, NAME, version)
    folder.mkdir(parents=True, exist_ok=True)

    (folder / f"{IDENTIFIER}.yaml").write_text(
        header("version", version) + "DefaultLocale: fr-FR\n" + footer("version"),
        encoding="utf-8")

    (folder / f"{IDENTIFIER}.installer.yaml").write_text(
        header("installer", version)
        + "Installers:\n"
        + "- Architecture: x64\n"
        + "  InstallerType: msi\n"
        + "  Scope: machine\n"
        + f"  InstallerUrl: {url}/{msi.name}\n"
        + f"  InstallerSha256: {sha256(msi)}\n"
        + f"  ProductCode: {quoted(properties['ProductCode'])}\n"
        + "  UpgradeBehavior: install\n"
        + "  AppsAndFeaturesEntries:\n"
        + f"  - DisplayName: {properties['ProductName']}\n"
        + f"    Publisher: {properties['Manufacturer']}\n"
        + f"    DisplayVersion: {version}\n"
        + f"    ProductCode: {quoted(properties['ProductCode'])}\n"
        + f"    UpgradeCode: {quoted(properties['UpgradeCode'])}\n"
        + "- Architecture: x64\n"
        + "  InstallerType: zip\n"
        + "  NestedInstallerType: portable\n"
        + "  NestedInstallerFiles:\n"
        + f"  - RelativeFilePath: {quoted(program_in_zip(archive))}\n"
        + "    PortableCommandAlias: valdremo\n"
        + f"  InstallerUrl: {url}/{archive.name}\n"
        + f"  InstallerSha256: {sha256(archive)}\n"
        + footer("installer"),
        encoding="utf-8")

    locales = {
        "fr-FR": ("defaultLocale",
                  "Affiche le nom, le chemin complet et la taille d'un fichier, et copie le "
                  "nom ou le chemin dans le presse-papier."),
        "en-US": ("locale",
                  "Shows a file's name, full path and size, and copies the name or the path "
                  "to the clipboard."),
    }
    for locale, (kind, description) in locales.items():
        (folder / f"{IDENTIFIER}.locale.{locale}.yaml").write_text(
            header(kind, version)
            + f"PackageLocale: {locale}\n"
            + f"Publisher: {PUBLISHER}\n"
            + f"PackageName: {NAME}\n"
            + "License: MIT\n"
            + f"ShortDescription: {quoted(description)}\n"
            + footer(kind),
            encoding="utf-8")
    print(folder)


if __name__ == "__main__":
    main()
