# SPDX-License-Identifier: MIT
# Checks that README.md, docs/ and each deliverable's page (packaging/*/README.md) write every
# package name, tag and Debian entry with the placeholder X.Y.Z, never a release's number
# (Valdremo-X.Y.Z-windows-x64.msi, valdremo_X.Y.Z-1~deb12, valdremo-archive-keyring_X.Y.Z-1~deb12,
# valdremo (X.Y.Z-1), git checkout vX.Y.Z): the version lives in CMakeLists.txt alone, and a
# number copied into a page would go stale at the next release. A version told as history
# ("measured with version 1.3.0") is no such name.
# Usage: cmake -DSOURCE_DIR=... -P check_doc_version_placeholders.cmake
file(GLOB documents "${SOURCE_DIR}/README.md" "${SOURCE_DIR}/docs/*.md"
    "${SOURCE_DIR}/packaging/*/README.md")
set(named "([Vv]aldremo(-archive-keyring)?[-_]|[Vv]aldremo \\(|checkout v)[0-9]+\\.[0-9]+\\.[0-9]+")
set(numbered)
foreach(document IN LISTS documents)
    file(STRINGS "${document}" lines REGEX "${named}")
    foreach(line IN LISTS lines)
        string(REGEX MATCHALL "${named}" names "${line}")
        file(RELATIVE_PATH shown "${SOURCE_DIR}" "${document}")
        foreach(name IN LISTS names)
            list(APPEND numbered "${shown}: ${name}")
        endforeach()
    endforeach()
endforeach()
if(numbered)
    list(JOIN numbered "\n  " listed)
    message(FATAL_ERROR "names a release's number where X.Y.Z belongs:\n  ${listed}")
endif()
list(LENGTH documents count)
message("the ${count} documents write every package name and tag with X.Y.Z")
