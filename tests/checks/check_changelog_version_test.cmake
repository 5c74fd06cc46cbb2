# SPDX-License-Identifier: MIT
# Runs check_changelog_version.cmake on Debian changelogs whose newest entry carries each version
# below, as Debian's own tools write them, and expects it to accept or refuse each: a rebuild of the
# project's version builds under any Debian revision, and another upstream version never does.
# Usage: cmake -DVERSION=X.Y.Z -DWORK_DIR=... -P check_changelog_version_test.cmake
cmake_minimum_required(VERSION 3.25)
set(accepted_versions
    "${VERSION}-1"              # the tree as committed
    "${VERSION}-1~deb12"        # the project's own build for Debian 12
    "${VERSION}-1~deb13"
    "${VERSION}-1+deb12"        # the form of the project's earlier builds
    "${VERSION}-1+b1"           # a binNMU, as sbuild numbers it
    "${VERSION}-1+deb12+b1"     # a binNMU of a build for one release
    "${VERSION}-1~deb13+b2"
    "${VERSION}-1+deb13u1"      # a stable update
    "${VERSION}-1.1"            # an NMU
    "${VERSION}-0.1"            # an NMU of a new upstream version
    "${VERSION}-1~bpo12+1"      # a backport
    "${VERSION}-12"
    "1:${VERSION}-1")           # an epoch
set(refused_versions
    "1.2.0-1"                   # another upstream version
    "${VERSION}.1-1"
    "1${VERSION}-1"
    "${VERSION}~rc1-1"
    "${VERSION}+dfsg-1"
    "${VERSION}"                # a native version, which a 3.0 (quilt) source has not
    "${VERSION}-"
    "${VERSION}-1_1")
set(faults)
set(index 0)
foreach(expected IN ITEMS accepted refused)
    foreach(version IN LISTS ${expected}_versions)
        math(EXPR index "${index} + 1")
        set(changelog "${WORK_DIR}/changelog-${index}")
        file(WRITE "${changelog}"
            "valdremo (${version}) unstable; urgency=medium\n\n  * Rebuilt.\n\n"
            " -- Les auteurs de Valdremo <auteurs@valdremo.invalid>  Fri, 01 Jan 2027 12:00:00 +0000\n\n"
            "valdremo (1.2.0-1) unstable; urgency=medium\n\n  * First Debian package.\n\n"
            " -- Les auteurs de Valdremo <auteurs@valdremo.invalid>  Mon, 21 Dec 2026 22:30:00 +0000\n")
        execute_process(
            COMMAND ${CMAKE_COMMAND} -DCHANGELOG=${changelog} -DVERSION=${VERSION}
                -P ${CMAKE_CURRENT_LIST_DIR}/check_changelog_version.cmake
            RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
        string(STRIP "${output}" output)
        string(REPLACE ";" "," output "${output}")
        if(expected STREQUAL "accepted" AND NOT result EQUAL 0)
            list(APPEND faults "${version} refused: ${output}")
        elseif(expected STREQUAL "refused" AND result EQUAL 0)
            list(APPEND faults "${version} accepted: ${output}")
        else()
            message("${version}: ${expected}")
        endif()
    endforeach()
endforeach()
if(faults)
    list(JOIN faults "\n  " listed)
    message(FATAL_ERROR "check_changelog_version.cmake:\n  ${listed}")
endif()
