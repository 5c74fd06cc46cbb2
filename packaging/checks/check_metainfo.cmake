# SPDX-License-Identifier: MIT
# Checks AppStream metadata with `appstreamcli validate --pedantic --no-net`: it must pass, and
# every note that it prints must be one of those explained below. The verdict's own words are
# matched, not the mark before them, which appstreamcli writes only in a UTF-8 locale.
# Usage: cmake -DMETAINFO=.../org.valdremo.valdremo.metainfo.xml -P check_metainfo.cmake
execute_process(COMMAND appstreamcli --version OUTPUT_VARIABLE version_text)
string(REGEX MATCH "[0-9]+\\.[0-9]+(\\.[0-9]+)?" appstream_version "${version_text}")
set(overrides)
if(appstream_version VERSION_GREATER_EQUAL 1.0)
    # The project has no web site of its own to name; AppStream 0.16 does not ask for one.
    list(APPEND overrides --override=url-homepage-missing=info)
endif()
execute_process(
    COMMAND appstreamcli validate --pedantic --no-net --no-color ${overrides} "${METAINFO}"
    RESULT_VARIABLE result OUTPUT_VARIABLE report ERROR_VARIABLE report)
# What each release of AppStream may say, and why it stands.
set(explained
    # The current form of the developer's name, which AppStream 0.16 (Debian 12) predates.
    "I: [^ ]+: unknown-tag developer"
    "I: [^ ]+: url-homepage-missing")
string(REGEX MATCHALL "[EWIP]: [^\n]*" notes "${report}")
set(unexplained)
foreach(note IN LISTS notes)
    set(known FALSE)
    foreach(pattern IN LISTS explained)
        if(note MATCHES "^${pattern}$")
            set(known TRUE)
        endif()
    endforeach()
    if(NOT known)
        list(APPEND unexplained "${note}")
    endif()
endforeach()
if(NOT result EQUAL 0 OR NOT report MATCHES "Validation was successful" OR unexplained)
    message(FATAL_ERROR "appstreamcli ${appstream_version} validate: ${report}")
endif()
message("appstreamcli ${appstream_version} validates ${METAINFO}: ${report}")
