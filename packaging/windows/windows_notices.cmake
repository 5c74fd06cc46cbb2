# SPDX-License-Identifier: MIT
# The deployed Windows folder's notices, in its LICENCES folder; included by
# packaging/windows/windows_deployment.cmake, which names the files the folder ships. Valdremo's own licence,
# then what the folder ships from other projects, under their licences, with the licence texts
# as Debian ships them (the common licences and each package's copyright file).
set(VALDREMO_QT_TRANSLATIONS_SOURCE_VERSION "${Qt6_VERSION}-2" CACHE STRING
    "Version of Debian's qt6-translations source package that qtbase_fr.qm was compiled from")
set(VALDREMO_QT_TRANSLATIONS_SOURCE_PACKAGE
    "qt6-translations ${VALDREMO_QT_TRANSLATIONS_SOURCE_VERSION} (Debian 13)")
# How the shipped Qt was configured, as that Qt recorded it itself.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
execute_process(COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/packaging/windows/qt_configuration.py
        ${QT6_INSTALL_PREFIX}
    OUTPUT_VARIABLE VALDREMO_QT_CONFIGURATION OUTPUT_STRIP_TRAILING_WHITESPACE
    COMMAND_ERROR_IS_FATAL ANY)
file(GLOB qt_module_files ${QT6_INSTALL_PREFIX}/mkspecs/modules/qt_lib_*.pri)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
    ${PROJECT_SOURCE_DIR}/packaging/windows/qt_configuration.py ${QT6_INSTALL_PREFIX}/mkspecs/qconfig.pri
    ${QT6_INSTALL_PREFIX}/mkspecs/qmodule.pri ${qt_module_files})
# The source that the shipped Qt was built from, as that Qt records it: Debian's qt6-base
# source package, then the extra fixes of its patches/ folder, which the packages ship beside
# the notices, so that the source that the LGPL asks for travels with every copy.
execute_process(COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/packaging/windows/qt_extra_fixes.py
        ${QT6_INSTALL_PREFIX} source-version
    OUTPUT_VARIABLE VALDREMO_QT_SOURCE_VERSION OUTPUT_STRIP_TRAILING_WHITESPACE
    COMMAND_ERROR_IS_FATAL ANY)
set(VALDREMO_QT_SOURCE_PACKAGE "qt6-base ${VALDREMO_QT_SOURCE_VERSION} (Debian 13)")
execute_process(COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/packaging/windows/qt_extra_fixes.py
        ${QT6_INSTALL_PREFIX} notice
    OUTPUT_VARIABLE VALDREMO_QT_EXTRA_FIXES OUTPUT_STRIP_TRAILING_WHITESPACE
    COMMAND_ERROR_IS_FATAL ANY)
file(GLOB qt_extra_fix_files ${QT6_INSTALL_PREFIX}/patches/*)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
    ${PROJECT_SOURCE_DIR}/packaging/windows/qt_extra_fixes.py ${qt_extra_fix_files})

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
valdremo_debian_package("${mingw_runtime_source_libstdc++-6.dll}" VALDREMO_GCC_RUNTIME_PACKAGE
    gcc_runtime_copyright)
valdremo_debian_package("${mingw_runtime_source_libwinpthread-1.dll}"
    VALDREMO_WINPTHREADS_PACKAGE winpthreads_copyright)

set(notices ${CMAKE_BINARY_DIR}/LICENCES)
file(REMOVE_RECURSE ${notices})
# The template's first line is its own licence line, not the notice's.
file(READ ${PROJECT_SOURCE_DIR}/packaging/windows/notices.txt.in notice_template)
string(REGEX REPLACE "^# SPDX-License-Identifier: [^\n]*\n" "" notice_template
    "${notice_template}")
file(CONFIGURE OUTPUT notices-before-qt-third-party.txt CONTENT "${notice_template}" @ONLY)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
    ${PROJECT_SOURCE_DIR}/packaging/windows/notices.txt.in)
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
foreach(fix IN LISTS qt_extra_fix_files)
    get_filename_component(fix_name "${fix}" NAME)
    configure_file(${fix} ${notices}/qt-correctifs/${fix_name} COPYONLY)
endforeach()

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
    COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/packaging/windows/write_third_party_notices.py
        ${QT6_INSTALL_PREFIX} ${CMAKE_CURRENT_BINARY_DIR}/notices-before-qt-third-party.txt
        ${notices}
        $<TARGET_FILE_NAME:Qt6::Core> $<TARGET_FILE_NAME:Qt6::Gui> $<TARGET_FILE_NAME:Qt6::Widgets>
        platforms/$<TARGET_FILE_NAME:Qt6::QWindowsIntegrationPlugin>
        styles/$<TARGET_FILE_NAME:Qt6::QModernWindowsStylePlugin>
    COMMAND ${CMAKE_COMMAND} -E touch ${notices_written}
    DEPENDS ${qt_bill_of_materials} ${CMAKE_CURRENT_BINARY_DIR}/notices-before-qt-third-party.txt
        ${PROJECT_SOURCE_DIR}/packaging/windows/write_third_party_notices.py
        ${PROJECT_SOURCE_DIR}/packaging/windows/qt_bill_of_materials.py
    VERBATIM)
add_custom_target(third_party_notices ALL DEPENDS ${notices_written})
install(DIRECTORY ${notices} DESTINATION . PATTERN .written EXCLUDE)
