# SPDX-License-Identifier: MIT
# Checks that a changelog's newest released entry is the project's version, so that a version
# bump and its record go together: CHANGELOG.md's newest section ('## [X.Y.Z] - YYYY-MM-DD'), or
# debian/changelog's newest entry ('valdremo (X.Y.Z-N…) …'), told apart by the file's name. Of
# a Debian entry, only the upstream part is compared: whatever Debian revision follows it, the
# project's own (-1, -1~deb13) or one that a rebuild writes (a binNMU's +b1, a stable update's
# +deb13u1, an NMU's .1, a backport's ~bpo12+1), packages the same program.
# Usage: cmake -DCHANGELOG=.../CHANGELOG.md|.../debian/changelog -DVERSION=X.Y.Z -P check_changelog_version.cmake
get_filename_component(name "${CHANGELOG}" NAME)
if(name STREQUAL "CHANGELOG.md")
    set(shown "CHANGELOG.md's newest released section")
    set(entry_regex "^## \\[")
    set(form "'## [X.Y.Z] - YYYY-MM-DD'")
    set(version_regex "^## \\[([0-9]+\\.[0-9]+\\.[0-9]+)\\] - [0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9]$")
    set(version_group 1)
    set(advice "record the version in the changelog")
else()
    set(shown "debian/changelog's newest entry")
    set(entry_regex "^[a-z0-9][a-z0-9.+-]* \\(")
    set(form "'valdremo (X.Y.Z-N…) …'")
    # [epoch:]upstream-revision, as Debian Policy 5.6.12 spells them; the revision is what
    # follows the last hyphen, which the greedy upstream group leaves to it.
    set(version_regex "^valdremo \\(([0-9]+:)?([0-9][A-Za-z0-9.+~-]*)-([A-Za-z0-9.+~]+)\\) ")
    set(version_group 2)
    set(advice "add an entry for the project's version")
endif()
file(STRINGS "${CHANGELOG}" entries REGEX "${entry_regex}")
list(FILTER entries EXCLUDE REGEX "^## \\[Unreleased\\]")
if(NOT entries)
    message(FATAL_ERROR "${CHANGELOG} has no released entry ${form}")
endif()
list(GET entries 0 newest)
if(NOT newest MATCHES "${version_regex}")
    message(FATAL_ERROR "${shown} is not ${form}: ${newest}")
endif()
set(found "${CMAKE_MATCH_${version_group}}")
if(NOT found STREQUAL VERSION)
    message(FATAL_ERROR "${shown} is ${found}, the project is ${VERSION}: ${advice}, or bump "
        "the project's")
endif()
message("${shown} is the project's version, ${VERSION}")
