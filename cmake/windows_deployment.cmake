# SPDX-License-Identifier: MIT
# The deployed Windows folder: `cmake --install` puts in its prefix everything Valdremo.exe
# needs to start on a Windows machine with nothing installed. scripts/windows-deploy.sh signs it
# when asked and packs it as a ZIP and an MSI (cmake/build_msi.cmake).

if(Qt6_VERSION VERSION_LESS 6.8)
    message(FATAL_ERROR "The Windows packages are built with Qt 6.8 or later, not ${Qt6_VERSION}")
endif()

# Qt's French catalogue of the Qt that the program is built with.
set(VALDREMO_QT_TRANSLATIONS_DIR "${QT6_INSTALL_PREFIX}/${QT6_INSTALL_TRANSLATIONS}" CACHE PATH
    "Folder that holds Qt's qtbase_fr.qm")
set(french_catalogue ${VALDREMO_QT_TRANSLATIONS_DIR}/qtbase_fr.qm)
# The program looks for it in translations/ beside itself, where Qt puts the tests too.
file(COPY ${french_catalogue} DESTINATION ${CMAKE_BINARY_DIR}/translations)

# The same commit gives the same bytes: every time stamp that the linker, strip and the packages
# write is the commit's, unless SOURCE_DATE_EPOCH names another. The deployment script reads it
# from the build tree; a new value relinks the program and strips the DLLs again.
if(DEFINED ENV{SOURCE_DATE_EPOCH})
    set(source_date_epoch $ENV{SOURCE_DATE_EPOCH})
else()
    execute_process(COMMAND git -C ${PROJECT_SOURCE_DIR} log -1 --format=%ct
        OUTPUT_VARIABLE source_date_epoch OUTPUT_STRIP_TRAILING_WHITESPACE
        RESULT_VARIABLE git_failed ERROR_QUIET)
    if(git_failed OR NOT source_date_epoch)
        message(FATAL_ERROR "Set SOURCE_DATE_EPOCH: ${PROJECT_SOURCE_DIR} is no git checkout, and "
            "the packages' time stamps come from its last commit")
    endif()
endif()
set(source_date_epoch_file ${CMAKE_BINARY_DIR}/source-date-epoch)
file(CONFIGURE OUTPUT ${source_date_epoch_file} CONTENT "${source_date_epoch}\n")
set(with_source_date ${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=${source_date_epoch})
list(JOIN with_source_date " " link_launcher)
set_target_properties(Valdremo PROPERTIES
    RULE_LAUNCH_LINK "${link_launcher}" LINK_DEPENDS ${source_date_epoch_file})

# What the packaging scripts read from the build tree rather than spell again: the version, for
# the packages' names, and the MSI's facts for cmake/build_msi.cmake, its times included. The
# UpgradeCode never changes: it is how a newer version finds the one installed, to replace it.
set(VALDREMO_MSI_UPGRADE_CODE F0156176-A420-46DE-AB2C-81ABC8206E10)
file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/version CONTENT "${PROJECT_VERSION}\n")
file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/msi-package.cmake CONTENT
    "set(VERSION ${PROJECT_VERSION})\nset(UPGRADE_CODE ${VALDREMO_MSI_UPGRADE_CODE})
set(SOURCE_DATE_EPOCH ${source_date_epoch})\n")

# The compiler's own runtime DLLs, from where the compiler finds them. They come with their debug
# sections, nine tenths of their size, which a user's machine has no use for: the build keeps
# stripped copies, made once, so that the folder, the ZIP and the MSI hold the same bytes.
set(mingw_runtime)
foreach(dll libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll)
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${dll}
        OUTPUT_VARIABLE dll_path OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(IS_ABSOLUTE "${dll_path}" AND EXISTS "${dll_path}")
        set(stripped ${CMAKE_BINARY_DIR}/stripped/${dll})
        add_custom_command(OUTPUT ${stripped}
            COMMAND ${with_source_date} ${CMAKE_STRIP} --strip-unneeded -o ${stripped} ${dll_path}
            DEPENDS ${dll_path} ${source_date_epoch_file} VERBATIM)
        list(APPEND mingw_runtime ${stripped})
    endif()
endforeach()
add_custom_target(stripped_mingw_runtime ALL DEPENDS ${mingw_runtime})
# The program's own debug sections go at link time.
target_link_options(Valdremo PRIVATE $<$<NOT:$<CONFIG:Debug>>:-s>)

install(TARGETS Valdremo RUNTIME DESTINATION .)
install(FILES $<TARGET_FILE:Qt6::Core> $<TARGET_FILE:Qt6::Gui> $<TARGET_FILE:Qt6::Widgets>
    ${mingw_runtime} DESTINATION .)
install(FILES $<TARGET_FILE:Qt6::QWindowsIntegrationPlugin> DESTINATION platforms)
# One plugin holds both Windows styles: Qt takes windows11 on Windows 11, windowsvista before it.
install(FILES $<TARGET_FILE:Qt6::QModernWindowsStylePlugin> DESTINATION styles)
install(FILES ${french_catalogue} DESTINATION translations)

# The notices: Valdremo's own licence, then what the folder ships from other projects, under
# their licences, with the licence texts as Debian ships them (the common licences and each
# package's copyright file).
set(VALDREMO_QT_SOURCE_VERSION "${Qt6_VERSION}+dfsg-9+deb13u2" CACHE STRING
    "Version of Debian's qt6-base source package that the Qt for MinGW was built from")
set(VALDREMO_QT_SOURCE_PACKAGE "qt6-base ${VALDREMO_QT_SOURCE_VERSION} (Debian 13)")
set(VALDREMO_QT_TRANSLATIONS_SOURCE_VERSION "${Qt6_VERSION}-2" CACHE STRING
    "Version of Debian's qt6-translations source package that qtbase_fr.qm was compiled from")
set(VALDREMO_QT_TRANSLATIONS_SOURCE_PACKAGE
    "qt6-translations ${VALDREMO_QT_TRANSLATIONS_SOURCE_VERSION} (Debian 13)")
# How the shipped Qt was configured, as that Qt recorded it itself.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
execute_process(COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/packaging/qt_configuration.py
        ${QT6_INSTALL_PREFIX}
    OUTPUT_VARIABLE VALDREMO_QT_CONFIGURATION OUTPUT_STRIP_TRAILING_WHITESPACE
    COMMAND_ERROR_IS_FATAL ANY)
file(GLOB qt_module_files ${QT6_INSTALL_PREFIX}/mkspecs/modules/qt_lib_*.pri)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
    ${PROJECT_SOURCE_DIR}/packaging/qt_configuration.py ${QT6_INSTALL_PREFIX}/mkspecs/qconfig.pri
    ${QT6_INSTALL_PREFIX}/mkspecs/qmodule.pri ${qt_module_files})

# The Debian package that a file of the compiler's comes from, with its version, and its
# copyright file.
function(valdremo_debian_package file package_variable copyright_variable)
    get_filename_component(file "${file}" REALPATH)
    execute_process(COMMAND dpkg-query -S "${file}" OUTPUT_VARIABLE owner
        OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
    string(REGEX REPLACE ":.*" "" package "${owner}")
    execute_process(COMMAND dpkg-query -W -f=${package}\ $\{Version\} ${package}
        OUTPUT_VARIABLE described COMMAND_ERROR_IS_FATAL ANY)
    set(${package_variable} "${described}" PARENT_SCOPE)
    set(${copyright_variable} /usr/share/doc/${package}/copyright PARENT_SCOPE)
endfunction()
execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=libstdc++-6.dll
    OUTPUT_VARIABLE libstdcxx OUTPUT_STRIP_TRAILING_WHITESPACE)
execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=libwinpthread-1.dll
    OUTPUT_VARIABLE winpthreads OUTPUT_STRIP_TRAILING_WHITESPACE)
valdremo_debian_package("${libstdcxx}" VALDREMO_GCC_RUNTIME_PACKAGE gcc_runtime_copyright)
valdremo_debian_package("${winpthreads}" VALDREMO_WINPTHREADS_PACKAGE winpthreads_copyright)

set(notices ${CMAKE_BINARY_DIR}/LICENCES)
file(REMOVE_RECURSE ${notices})
# The template's first line is its own licence line, not the notice's.
file(READ ${PROJECT_SOURCE_DIR}/packaging/notices.txt.in notice_template)
string(REGEX REPLACE "^# SPDX-License-Identifier: [^\n]*\n" "" notice_template
    "${notice_template}")
file(CONFIGURE OUTPUT notices-before-qt-third-party.txt CONTENT "${notice_template}" @ONLY)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
    ${PROJECT_SOURCE_DIR}/packaging/notices.txt.in)
foreach(text /usr/share/common-licenses/LGPL-3 /usr/share/common-licenses/GPL-3
        ${gcc_runtime_copyright} ${winpthreads_copyright})
    if(NOT EXISTS ${text})
        message(FATAL_ERROR "${text} is missing: the notices take the licence texts from there")
    endif()
endforeach()
configure_file(${PROJECT_SOURCE_DIR}/LICENSE ${notices}/Valdremo-MIT.txt COPYONLY)
configure_file(/usr/share/common-licenses/LGPL-3 ${notices}/LGPL-3.0.txt COPYONLY)
configure_file(/usr/share/common-licenses/GPL-3 ${notices}/GPL-3.0.txt COPYONLY)
configure_file(${gcc_runtime_copyright} ${notices}/gcc-mingw-w64-runtime.copyright.txt COPYONLY)
configure_file(${winpthreads_copyright} ${notices}/mingw-w64-winpthreads.copyright.txt COPYONLY)

# The code of other projects inside the shipped Qt files, as Qt's bill of materials of this very
# build lists it, with its licence texts from Qt's source: Qt's attribution records and the
# licence files that they name.
set(qt_bill_of_materials ${QT6_INSTALL_PREFIX}/sbom/qtbase-${Qt6_VERSION}.spdx)
if(NOT EXISTS ${qt_bill_of_materials})
    message(FATAL_ERROR "${qt_bill_of_materials} is missing: the notices of the code that Qt "
        "bundles are made from it")
endif()
set(notices_written ${notices}/qt-tiers/.written)
add_custom_command(OUTPUT ${notices_written}
    COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/packaging/write_third_party_notices.py
        ${QT6_INSTALL_PREFIX} ${CMAKE_CURRENT_BINARY_DIR}/notices-before-qt-third-party.txt
        ${notices}
        $<TARGET_FILE_NAME:Qt6::Core> $<TARGET_FILE_NAME:Qt6::Gui> $<TARGET_FILE_NAME:Qt6::Widgets>
        platforms/$<TARGET_FILE_NAME:Qt6::QWindowsIntegrationPlugin>
        styles/$<TARGET_FILE_NAME:Qt6::QModernWindowsStylePlugin>
    COMMAND ${CMAKE_COMMAND} -E touch ${notices_written}
    DEPENDS ${qt_bill_of_materials} ${CMAKE_CURRENT_BINARY_DIR}/notices-before-qt-third-party.txt
        ${PROJECT_SOURCE_DIR}/packaging/write_third_party_notices.py
        ${PROJECT_SOURCE_DIR}/packaging/qt_bill_of_materials.py
    VERBATIM)
add_custom_target(third_party_notices ALL DEPENDS ${notices_written})
install(DIRECTORY ${notices} DESTINATION . PATTERN .written EXCLUDE)
