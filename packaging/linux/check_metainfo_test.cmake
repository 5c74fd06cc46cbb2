# SPDX-License-Identifier: MIT
# Runs check_metainfo.cmake on the built metadata, in a tree with the desktop entry as a package
# installs them, and on trees with one fault each, and expects it to accept the first and refuse
# every other: only the notes that it explains may pass.
# Usage: cmake -DMETAINFO=... -DDESKTOP_ENTRY=... -DWORK_DIR=... -P check_metainfo_test.cmake
cmake_minimum_required(VERSION 3.25)
file(READ "${METAINFO}" built)
get_filename_component(metainfo_name "${METAINFO}" NAME)
# Each case: its name, the text replaced in the metadata and its replacement ("" keeps it), and
# whether the tree keeps the desktop entry.
set(cases
    "as built|||yes|accepted"
    "no summary|<summary>[^<]*</summary>||yes|refused"
    "an unknown element|</description>|</description><colour>bleu</colour>|yes|refused"
    "a launchable that the tree lacks|||no|refused"
    "a screenshot without an image|</description>|</description><screenshots><screenshot type=\"default\"/></screenshots>|yes|refused")
set(faults)
set(index 0)
foreach(case IN LISTS cases)
    string(REPLACE "|" ";" fields "${case}")
    list(GET fields 0 name)
    list(GET fields 1 pattern)
    list(GET fields 2 replacement)
    list(GET fields 3 with_desktop_entry)
    list(GET fields 4 expected)
    math(EXPR index "${index} + 1")
    set(tree "${WORK_DIR}/tree-${index}")
    file(REMOVE_RECURSE "${tree}")
    set(metadata "${built}")
    if(NOT pattern STREQUAL "")
        string(REGEX REPLACE "${pattern}" "${replacement}" metadata "${built}")
        if(metadata STREQUAL built)
            list(APPEND faults "${name}: '${pattern}' is not in ${METAINFO}")
            continue()
        endif()
    endif()
    file(WRITE "${tree}/usr/share/metainfo/${metainfo_name}" "${metadata}")
    if(with_desktop_entry)
        file(COPY "${DESKTOP_ENTRY}" DESTINATION "${tree}/usr/share/applications")
    endif()
    execute_process(
        COMMAND ${CMAKE_COMMAND} -DMETAINFO=${tree}/usr/share/metainfo/${metainfo_name}
            -DTREE=${tree} -P ${CMAKE_CURRENT_LIST_DIR}/check_metainfo.cmake
        RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
    string(REPLACE ";" "," output "${output}")
    if(expected STREQUAL "accepted" AND NOT result EQUAL 0)
        list(APPEND faults "${name}: refused: ${output}")
    elseif(expected STREQUAL "refused" AND result EQUAL 0)
        list(APPEND faults "${name}: accepted: ${output}")
    else()
        message("${name}: ${expected}")
    endif()
endforeach()
if(faults)
    list(JOIN faults "\n  " listed)
    message(FATAL_ERROR "check_metainfo.cmake:\n  ${listed}")
endif()
