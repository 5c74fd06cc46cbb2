# SPDX-License-Identifier: MIT
# Checks that debian/changelog's newest entry packages the project's version, so that the Debian
# package and the program it holds go together. Only the upstream part is compared: whatever
# Debian revision follows it, the project's own (-1, -1~deb13) or one that a rebuild writes (a
# binNMU's +b1, a stable update's +deb13u1, an NMU's .1, a backport's ~bpo12+1), packages the same
# program.
# Usage: cmake -DCHANGELOG=.../debian/changelog -DVERSION=X.Y.Z -P check_debian_version.cmake
file(STRINGS "${CHANGELOG}" entries REGEX "^[a-z0-9][a-z0-9.+-]* \\(")
if(NOT entries)
    message(FATAL_ERROR "${CHANGELOG} has no entry 'valdremo (X.Y.Z-N…) …'")
endif()
list(GET entries 0 newest)
# [epoch:]upstream-revision, as Debian Policy 5.6.12 spells them; the revision is what follows
# the last hyphen, which the greedy upstream group leaves to it.
if(NOT newest MATCHES "^valdremo \\(([0-9]+:)?([0-9][A-Za-z0-9.+~-]*)-([A-Za-z0-9.+~]+)\\) ")
    message(FATAL_ERROR "debian/changelog's newest entry is not 'valdremo (X.Y.Z-N…) …': ${newest}")
endif()
set(upstream "${CMAKE_MATCH_2}")
if(NOT upstream STREQUAL VERSION)
    message(FATAL_ERROR "debian/changelog's newest entry packages ${upstream}, the project "
        "is ${VERSION}: add an entry for the project's version, or bump the project's")
endif()
message("debian/changelog's newest entry packages the project's version, ${VERSION}")
