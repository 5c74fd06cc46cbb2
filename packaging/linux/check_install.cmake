# SPDX-License-Identifier: MIT
# Installs the build into a scratch prefix and checks what a Linux machine gets: the executable,
# with no RPATH or RUNPATH of its own, a desktop entry that desktop-file-validate accepts,
# AppStream metadata that appstreamcli accepts, alone and in the installed tree, and that
# launches that entry, and the manual pages in English and French.
file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${PREFIX}"
    OUTPUT_QUIET RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "cmake --install failed")
endif()
set(desktop_entry share/applications/valdremo.desktop)
set(metainfo share/metainfo/org.valdremo.valdremo.metainfo.xml)
foreach(installed bin/Valdremo ${desktop_entry} ${metainfo} share/man/man1/Valdremo.1
        share/man/fr/man1/Valdremo.1)
    if(NOT EXISTS "${PREFIX}/${installed}")
        message(FATAL_ERROR "not installed: ${installed}")
    endif()
endforeach()

function(expect_silent_success)
    execute_process(COMMAND ${ARGN} RESULT_VARIABLE result OUTPUT_VARIABLE report
        ERROR_VARIABLE report)
    if(NOT result EQUAL 0 OR NOT report STREQUAL "")
        list(GET ARGN 0 tool)
        message(FATAL_ERROR "${tool}: ${report}")
    endif()
endfunction()
expect_silent_success(desktop-file-validate "${PREFIX}/${desktop_entry}")
execute_process(COMMAND "${READELF}" --dynamic "${PREFIX}/bin/Valdremo"
    RESULT_VARIABLE result OUTPUT_VARIABLE dynamic_section)
if(NOT result EQUAL 0 OR dynamic_section MATCHES "\\((RPATH|RUNPATH)\\)")
    message(FATAL_ERROR "the installed program carries a search path of its own:\n${dynamic_section}")
endif()
# The same files as a package holds them, under usr/, where appstreamcli validate-tree looks.
set(TREE "${PREFIX}-tree")
file(REMOVE_RECURSE "${TREE}")
execute_process(COMMAND "${CMAKE_COMMAND}" -E env DESTDIR=${TREE}
    "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix /usr OUTPUT_QUIET RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "cmake --install into ${TREE} failed")
endif()
set(METAINFO "${PREFIX}/${metainfo}")
include(${CMAKE_CURRENT_LIST_DIR}/check_metainfo.cmake)
file(READ "${PREFIX}/${metainfo}" metadata)
if(NOT metadata MATCHES "<launchable type=\"desktop-id\">valdremo.desktop</launchable>")
    message(FATAL_ERROR "the metadata does not launch valdremo.desktop")
endif()
