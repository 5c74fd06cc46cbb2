# SPDX-License-Identifier: MIT
# Checks that CHANGELOG.md's newest released section is the project's version, so that a version
# bump and its record in the changelog go together.
# Usage: cmake -DCHANGELOG=.../CHANGELOG.md -DVERSION=X.Y.Z -P check_changelog_version.cmake
file(STRINGS "${CHANGELOG}" headings REGEX "^## \\[")
list(FILTER headings EXCLUDE REGEX "^## \\[Unreleased\\]")
if(NOT headings)
    message(FATAL_ERROR "${CHANGELOG} has no released section '## [X.Y.Z] - YYYY-MM-DD'")
endif()
list(GET headings 0 newest)
if(NOT newest MATCHES "^## \\[([0-9]+\\.[0-9]+\\.[0-9]+)\\] - [0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9]$")
    message(FATAL_ERROR "CHANGELOG.md's newest section is not '## [X.Y.Z] - YYYY-MM-DD': ${newest}")
endif()
if(NOT CMAKE_MATCH_1 STREQUAL VERSION)
    message(FATAL_ERROR "CHANGELOG.md's newest released section is ${CMAKE_MATCH_1}, the project "
        "is ${VERSION}: record the version in the changelog, or bump the project's")
endif()
message("CHANGELOG.md's newest released section is the project's version, ${VERSION}")
