# SPDX-License-Identifier: MIT
# The deployed Windows folder: `cmake --install` puts in its prefix everything Valdremo.exe
# needs to start on a Windows machine with nothing installed, with its notices
# (packaging/windows/windows_notices.cmake). packaging/windows/windows-deploy.sh signs it when asked and packs it as a
# ZIP and an MSI (packaging/windows/build_msi.cmake).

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
# the packages' names, and the MSI's facts for packaging/windows/build_msi.cmake, its times included. The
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
    # Where the compiler has it, for the notices too.
    set(mingw_runtime_source_${dll} "${dll_path}")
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

include(${CMAKE_CURRENT_LIST_DIR}/windows_notices.cmake)
