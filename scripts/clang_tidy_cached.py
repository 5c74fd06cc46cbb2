#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Runs clang-tidy on every file of a build's compile_commands.json whose path matches PATTERN,
JOBS at a time, with the checks of SOURCE_DIR's .clang-tidy, and fails if it fails on any,
printing what it found.

What clang-tidy finds in a file depends only on what the compiler reads for it (the file and
every header it includes, as the file's own compile command names them), on the checks
(.clang-tidy) and on clang-tidy itself. A file on which it passed is recorded in CACHE under the
hash of all those, and is not analysed again while they stay the same: a run after a small
change analyses only the files that the change reaches. A file on which it fails is never
recorded, so it fails again on every run until it is mended. Headers that only a clang compiler
would include come from the same packages as those that the build's compiler reads, and change
with them. Records unused for 30 days are removed.

Usage: clang_tidy_cached.py CLANG_TIDY SOURCE_DIR BUILD_DIR PATTERN CACHE JOBS
"""
import concurrent.futures
import hashlib
import json
import os
import re
import shlex
import subprocess
import sys
import time

KEPT_FOR = 30 * 24 * 3600


def dependencies(entry):
    """The files that the compiler reads for one entry, as its own command names them."""
    arguments = entry.get("arguments") or shlex.split(entry["command"])
    command = []
    skip = False
    for argument in arguments:
        if skip:
            skip = False
        elif argument == "-o":
            skip = True
        elif argument != "-c":
            command.append(argument)
    listed = subprocess.run(command[:1] + ["-M", "-MG"] + command[1:], cwd=entry["directory"],
                            check=True, capture_output=True, text=True).stdout
    # "target: first second \" with spaces in names written "\ ".
    names = re.split(r"(?<!\\)\s+", listed.replace("\\\n", " "))
    return [name.replace("\\ ", " ") for name in names[1:] if name and name != "\\"], command


def file_hash(path, hashes):
    if path not in hashes:
        with open(path, "rb") as file:
            hashes[path] = hashlib.sha256(file.read()).hexdigest()
    return hashes[path]


def record_name(entry, source_dir, build_dir, common, hashes):
    """The hash of all that clang-tidy's verdict on one file depends on, the same in every
    clone: paths inside the source and build folders are written relative to them."""
    files, command = dependencies(entry)

    def relative(text):
        return text.replace(build_dir, "<build>").replace(source_dir, "<source>")

    digest = hashlib.sha256(common)
    digest.update(relative(entry["file"]).encode())
    digest.update(relative(" ".join(command)).encode())
    for name in files:
        path = os.path.normpath(os.path.join(entry["directory"], name))
        digest.update(relative(path).encode())
        digest.update(file_hash(path, hashes).encode() if os.path.exists(path) else b"none")
    return digest.hexdigest()


def main():
    clang_tidy, source_dir, build_dir, pattern, cache, jobs = sys.argv[1:]
    source_dir = os.path.realpath(source_dir)
    build_dir = os.path.realpath(build_dir)
    with open(os.path.join(build_dir, "compile_commands.json")) as file:
        entries = [entry for entry in json.load(file) if re.search(pattern, entry["file"])]
    version = subprocess.run([clang_tidy, "--version"], check=True, capture_output=True).stdout
    with open(os.path.join(source_dir, ".clang-tidy"), "rb") as file:
        common = version + file.read()
    os.makedirs(cache, exist_ok=True)
    now = time.time()
    for name in os.listdir(cache):
        if now - os.path.getmtime(os.path.join(cache, name)) > KEPT_FOR:
            os.remove(os.path.join(cache, name))

    hashes = {}
    with concurrent.futures.ThreadPoolExecutor(int(jobs)) as pool:
        records = list(pool.map(
            lambda entry: record_name(entry, source_dir, build_dir, common, hashes), entries))
    to_analyse = []
    for entry, record in zip(entries, records):
        path = os.path.join(cache, record)
        if os.path.exists(path):
            os.utime(path)
        else:
            to_analyse.append((entry, path))

    def analyse(item):
        entry, path = item
        run = subprocess.run([clang_tidy, "-p", build_dir, "-quiet", entry["file"]],
                             capture_output=True, text=True)
        if run.returncode == 0:
            open(path, "w").close()
        return entry["file"], run

    failed = 0
    with concurrent.futures.ThreadPoolExecutor(int(jobs)) as pool:
        for name, run in pool.map(analyse, to_analyse):
            if run.returncode != 0:
                failed += 1
                found = "".join(line for line in (run.stdout + run.stderr).splitlines(True)
                                if not re.match(r"^\d+ warnings? generated\.$", line.strip()))
                print(f"clang-tidy on {name}:\n{found}", file=sys.stderr)
    print(f"clang-tidy: {len(entries)} files, {len(to_analyse)} analysed, "
          f"{len(entries) - len(to_analyse)} unchanged since they passed, {failed} failed")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
