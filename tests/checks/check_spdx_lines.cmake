# SPDX-License-Identifier: MIT
# Checks that every source file of the project's own starts with its licence line, in the
# comment form of its language: the first line, or the second after a "#!" or "<?xml" line.
# Usage: cmake -DSOURCE_DIR=... -P check_spdx_lines.cmake
file(GLOB_RECURSE sources LIST_DIRECTORIES false
    "${SOURCE_DIR}/src/*" "${SOURCE_DIR}/tests/*" "${SOURCE_DIR}/bench/*"
    "${SOURCE_DIR}/scripts/*" "${SOURCE_DIR}/packaging/*")
list(APPEND sources "${SOURCE_DIR}/debian/rules")
# The package's as-installed test and its programs; its control file is dpkg's format.
file(GLOB debian_tests LIST_DIRECTORIES false "${SOURCE_DIR}/debian/tests/*")
list(FILTER debian_tests EXCLUDE REGEX "/control$")
list(APPEND sources ${debian_tests})
list(APPEND sources "${SOURCE_DIR}/CMakeLists.txt" "${SOURCE_DIR}/.ci/run")
# Python's caches are the interpreter's, not sources; each deliverable's page is documentation,
# as docs/ is.
list(FILTER sources EXCLUDE REGEX "/__pycache__/")
list(FILTER sources EXCLUDE REGEX "/packaging/[^/]+/README\\.md$")
set(licence_line "^(// |# |<!-- |\\.\\\\\" )SPDX-License-Identifier: MIT( -->)?$")
set(unlicensed)
foreach(source IN LISTS sources)
    file(READ "${source}" head LIMIT 512)
    string(REGEX MATCHALL "[^\n]*\n" lines "${head}")
    list(LENGTH lines count)
    set(found FALSE)
    if(count GREATER 0)
        list(GET lines 0 first)
        string(STRIP "${first}" first)
        if(first MATCHES "${licence_line}")
            set(found TRUE)
        elseif(count GREATER 1 AND first MATCHES "^(#!|<\\?xml)")
            list(GET lines 1 second)
            string(STRIP "${second}" second)
            if(second MATCHES "${licence_line}")
                set(found TRUE)
            endif()
        endif()
    endif()
    if(NOT found)
        file(RELATIVE_PATH name "${SOURCE_DIR}" "${source}")
        list(APPEND unlicensed "${name}")
    endif()
endforeach()
if(unlicensed)
    list(JOIN unlicensed "\n  " listed)
    message(FATAL_ERROR "without the line 'SPDX-License-Identifier: MIT' at the top:\n  ${listed}")
endif()
list(LENGTH sources checked)
message("${checked} source files start with their licence line")
