# SPDX-License-Identifier: MIT
# Checks that debian/changelog's newest entry packages the project's version, so that the Debian
# package and the program it holds go together. A build for one Debian release opens it with an
# entry of its own, VERSION+debNN.
# Usage: cmake -DCHANGELOG=.../debian/changelog -DVERSION=X.Y.Z -P check_debian_version.cmake
file(STRINGS "${CHANGELOG}" entries REGEX "^[a-z0-9][a-z0-9.+-]* \\(")
if(NOT entries)
    message(FATAL_ERROR "${CHANGELOG} has no entry 'valdremo (X.Y.Z-N…) …'")
endif()
list(GET entries 0 newest)
if(NOT newest MATCHES "^valdremo \\(([0-9]+\\.[0-9]+\\.[0-9]+)-[0-9]+(\\+deb[0-9]+)?\\) ")
    message(FATAL_ERROR "debian/changelog's newest entry is not 'valdremo (X.Y.Z-N…) …': ${newest}")
endif()
if(NOT CMAKE_MATCH_1 STREQUAL VERSION)
    message(FATAL_ERROR "debian/changelog's newest entry packages ${CMAKE_MATCH_1}, the project "
        "is ${VERSION}: add an entry for the project's version, or bump the project's")
endif()
message("debian/changelog's newest entry packages the project's version, ${VERSION}")
