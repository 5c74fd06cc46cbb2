# SPDX-License-Identifier: MIT
# Checks that every image and every relative link in README.md, CHANGELOG.md, CONTRIBUTING.md,
# SECURITY.md, docs/ and each deliverable's page (packaging/*/README.md) names a file or folder
# that exists: a broken one is a fault that a reader meets.
# Usage: cmake -DSOURCE_DIR=... -P check_doc_links.cmake
file(GLOB pages "${SOURCE_DIR}/README.md" "${SOURCE_DIR}/CHANGELOG.md" "${SOURCE_DIR}/CONTRIBUTING.md"
    "${SOURCE_DIR}/SECURITY.md" "${SOURCE_DIR}/docs/*.md" "${SOURCE_DIR}/packaging/*/README.md")
set(broken)
set(checked 0)
foreach(page IN LISTS pages)
    file(READ "${page}" text)
    get_filename_component(folder "${page}" DIRECTORY)
    file(RELATIVE_PATH page_name "${SOURCE_DIR}" "${page}")
    # Markdown's inline links and images: ](target) or ](target "title"). Square brackets
    # would group the items of CMake's lists: they go, once the links are marked.
    string(REPLACE "](" "<link>(" text "${text}")
    string(REPLACE "[" "" text "${text}")
    string(REPLACE "]" "" text "${text}")
    string(REGEX MATCHALL "<link>\\([^) ]+" links "${text}")
    foreach(link IN LISTS links)
        string(SUBSTRING "${link}" 7 -1 target)
        # Other sites, and places inside the same page.
        if(target MATCHES "^[a-z]+:" OR target MATCHES "^#")
            continue()
        endif()
        string(REGEX REPLACE "#.*$" "" target "${target}")
        math(EXPR checked "${checked} + 1")
        if(NOT EXISTS "${folder}/${target}")
            list(APPEND broken "${page_name}: ${target}")
        endif()
    endforeach()
endforeach()
if(broken)
    list(JOIN broken "\n  " listed)
    message(FATAL_ERROR "links and images to nothing:\n  ${listed}")
endif()
list(LENGTH pages page_count)
message("${checked} relative links and images in ${page_count} pages name files that exist")
