# The deployed Windows folder: `cmake --install` puts in its prefix everything Valdremo.exe
# needs to start on a Windows machine with nothing installed, and CPack zips that folder.

# Qt's French catalogue is the same file on every platform; a cross build takes Debian's.
if(CMAKE_CROSSCOMPILING)
    set(default_translations /usr/share/qt6/translations)
else()
    set(default_translations "${QT6_INSTALL_PREFIX}/${QT6_INSTALL_TRANSLATIONS}")
endif()
set(VALDREMO_QT_TRANSLATIONS_DIR "${default_translations}" CACHE PATH
    "Folder that holds Qt's qtbase_fr.qm")
set(french_catalogue ${VALDREMO_QT_TRANSLATIONS_DIR}/qtbase_fr.qm)
# The program looks for it in translations/ beside itself, where Qt puts the tests too.
file(COPY ${french_catalogue} DESTINATION ${CMAKE_BINARY_DIR}/translations)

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
            COMMAND ${CMAKE_STRIP} --strip-unneeded -o ${stripped} ${dll_path}
            DEPENDS ${dll_path} VERBATIM)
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
install(FILES $<TARGET_FILE:Qt6::QWindowsVistaStylePlugin> DESTINATION styles)
install(FILES ${french_catalogue} DESTINATION translations)

# The ZIP runs from any folder; the MSI installs (see cmake/build_msi.cmake).
set(CPACK_GENERATOR ZIP External)
set(CPACK_PACKAGE_VENDOR Valdremo)
set(CPACK_PACKAGE_FILE_NAME "Valdremo-${PROJECT_VERSION}-windows-x64")
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
set(CPACK_EXTERNAL_ENABLE_STAGING ON)
set(CPACK_EXTERNAL_PACKAGE_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/cpack_msi.cmake)
include(CPack)
