# SPDX-License-Identifier: MIT
# What `cmake --install` and the Debian package put on a Linux machine: the program, its menu
# entry, its AppStream metadata and its manual pages in English and French.
include(GNUInstallDirs)

# Software centres and the desktop know the program by this name for good: it never changes.
set(VALDREMO_COMPONENT_ID org.valdremo.valdremo)

# The releases that the metadata lists are those of the changelog, newest first.
file(STRINGS ${PROJECT_SOURCE_DIR}/CHANGELOG.md release_headings
    REGEX "^## \\[[0-9]+\\.[0-9]+\\.[0-9]+\\] - [0-9-]+$")
set(VALDREMO_RELEASES)
foreach(heading IN LISTS release_headings)
    string(REGEX MATCH "^## \\[([0-9.]+)\\] - ([0-9-]+)$" _ "${heading}")
    string(APPEND VALDREMO_RELEASES
        "    <release version=\"${CMAKE_MATCH_1}\" date=\"${CMAKE_MATCH_2}\"/>\n")
endforeach()
string(STRIP "${VALDREMO_RELEASES}" VALDREMO_RELEASES)
set(VALDREMO_RELEASES "    ${VALDREMO_RELEASES}")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/CHANGELOG.md)

set(metainfo ${PROJECT_BINARY_DIR}/${VALDREMO_COMPONENT_ID}.metainfo.xml)
configure_file(packaging/linux/valdremo.metainfo.xml.in ${metainfo} @ONLY)
configure_file(packaging/linux/Valdremo.1.in ${PROJECT_BINARY_DIR}/man/Valdremo.1 @ONLY)
configure_file(packaging/linux/Valdremo.fr.1.in ${PROJECT_BINARY_DIR}/man/fr/Valdremo.1 @ONLY)

# The program installs no library of its own and takes Qt's where the system keeps them: the
# installed program carries no RUNPATH, which would send the loader to the program's own folder
# first (Debian Policy 10.2), whatever the prefix.
set_target_properties(Valdremo PROPERTIES INSTALL_RPATH "")
install(TARGETS Valdremo RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES packaging/linux/valdremo.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${metainfo} DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${PROJECT_BINARY_DIR}/man/Valdremo.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${PROJECT_BINARY_DIR}/man/fr/Valdremo.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/fr/man1)
