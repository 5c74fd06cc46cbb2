#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""Filters an apt Packages index, read on standard input, to one Debian release's builds.

The pool holds the builds for every release: a suite lists those whose version is numbered for
its release (~debNN, or +debNN as 1.2.0 and earlier were), every version kept, in the order of
their file names.

Usage: apt-ftparchive packages pool | suite_packages.py RELEASE_NUMBER >Packages
"""
import re
import sys


def fields(stanza):
    return dict(line.split(": ", 1) for line in stanza.splitlines() if ": " in line)


def main():
    release = re.compile(r"[+~]deb" + sys.argv[1] + r"(?![0-9])")
    stanzas = [stanza for stanza in sys.stdin.read().split("\n\n") if stanza.strip()]
    mine = [stanza for stanza in stanzas if release.search(fields(stanza)["Version"])]
    mine.sort(key=lambda stanza: fields(stanza)["Filename"])
    sys.stdout.write("".join(stanza.strip("\n") + "\n\n" for stanza in mine))


if __name__ == "__main__":
    main()
