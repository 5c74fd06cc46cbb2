# SPDX-License-Identifier: MIT
# Runs the package's as-installed test, debian/tests/smoke, on the built program and on two that
# fail as a broken package would: one that ends at start with status 1, and one whose window
# shows and that ends with status 1 when it closes. The test must pass the first and fail each
# other, saying why.
# Usage: cmake -DSMOKE=.../debian/tests/smoke -DPROGRAM=.../Valdremo -DWORK_DIR=... -P debian_smoke_test.cmake
cmake_minimum_required(VERSION 3.25)
file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}")
file(WRITE "${WORK_DIR}/ends-at-start" "#!/bin/sh\nexit 1\n")
file(WRITE "${WORK_DIR}/ends-badly-on-close" "#!/bin/sh\n\"${PROGRAM}\"\nexit 1\n")
file(CHMOD "${WORK_DIR}/ends-at-start" "${WORK_DIR}/ends-badly-on-close"
    PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
# Each case: the program, whether the test passes, and what it must say.
set(cases
    "${PROGRAM}|0|the program ended with status 0"
    "${WORK_DIR}/ends-at-start|1|the program ended with status 1 before its window showed"
    "${WORK_DIR}/ends-badly-on-close|1|the program ended with status 1$")
set(faults)
foreach(case IN LISTS cases)
    string(REPLACE "|" ";" fields "${case}")
    list(GET fields 0 program)
    list(GET fields 1 expected_result)
    list(GET fields 2 expected_words)
    execute_process(COMMAND ${CMAKE_COMMAND} -E env VALDREMO_PROGRAM=${program} "${SMOKE}"
        RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
    string(STRIP "${output}" output)
    set(passed no)
    if(result EQUAL 0)
        set(passed yes)
    endif()
    set(should_pass no)
    if(expected_result EQUAL 0)
        set(should_pass yes)
    endif()
    if(NOT passed STREQUAL should_pass OR NOT output MATCHES "${expected_words}")
        list(APPEND faults "${program}: status ${result}, expected ${expected_result}: ${output}")
    else()
        message("${program}: status ${result}: ${output}")
    endif()
endforeach()
if(faults)
    list(JOIN faults "\n  " listed)
    message(FATAL_ERROR "debian/tests/smoke:\n  ${listed}")
endif()
