# SPDX-License-Identifier: MIT
# Checks AppStream metadata with `appstreamcli validate --pedantic --no-net`, and where TREE
# names an installed tree (its usr/share/metainfo and usr/share/applications), that tree with
# `appstreamcli validate-tree`, as lintian checks a package: each must pass, and every note that
# it prints must be one of those explained below, for this release of AppStream. lintian's tag
# says only that the validation failed, so its override stands on this check. The verdict's own
# words are matched, not the mark before them, which appstreamcli writes only in a UTF-8 locale.
# Usage: cmake -DMETAINFO=.../org.valdremo.valdremo.metainfo.xml [-DTREE=...] -P check_metainfo.cmake
cmake_minimum_required(VERSION 3.25)
execute_process(COMMAND appstreamcli --version OUTPUT_VARIABLE version_text)
string(REGEX MATCH "[0-9]+\\.[0-9]+(\\.[0-9]+)?" appstream_version "${version_text}")
set(overrides)
# What each release of AppStream may say, and why it stands.
if(appstream_version VERSION_GREATER_EQUAL 1.0)
    # The project has no web site of its own to name; AppStream 0.16 does not ask for one.
    list(APPEND overrides --override=url-homepage-missing=info)
    set(explained "I: [^ ]+: url-homepage-missing")
else()
    # The current form of the developer's name, which AppStream 0.16 (Debian 12) predates.
    set(explained "I: [^ ]+: unknown-tag developer")
endif()

function(validate_metainfo command target)
    execute_process(
        COMMAND appstreamcli ${command} --pedantic --no-net --no-color ${overrides} "${target}"
        RESULT_VARIABLE result OUTPUT_VARIABLE report ERROR_VARIABLE report)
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
        message(FATAL_ERROR "appstreamcli ${appstream_version} ${command}: ${report}")
    endif()
    message("appstreamcli ${appstream_version} ${command} accepts ${target}: ${report}")
endfunction()

validate_metainfo(validate "${METAINFO}")
if(DEFINED TREE)
    validate_metainfo(validate-tree "${TREE}")
endif()
