# Builds the Windows Installer package of a deployed folder with wixl (Debian's msitools), from
# packaging/valdremo.wxs and the file list that wixl-heat makes of the folder:
#   cmake -DSTAGE=folder -DVERSION=1.2.3 -DOUTPUT=package.msi -P cmake/build_msi.cmake
cmake_minimum_required(VERSION 3.25)

set(valdremo_wxs ${CMAKE_CURRENT_LIST_DIR}/../packaging/valdremo.wxs)

find_program(WIXL wixl REQUIRED)
find_program(WIXL_HEAT wixl-heat REQUIRED)
find_program(MSIINFO msiinfo REQUIRED)
find_program(MSIBUILD msibuild REQUIRED)
get_filename_component(stage "${STAGE}" ABSOLUTE)
get_filename_component(output "${OUTPUT}" ABSOLUTE)

file(GLOB_RECURSE files "${stage}/*")
list(SORT files)
list(JOIN files "\n" file_list)
set(work "${output}.work")
file(REMOVE_RECURSE "${work}")
file(MAKE_DIRECTORY "${work}")
file(WRITE "${work}/files.txt" "${file_list}\n")
execute_process(
    COMMAND "${WIXL_HEAT}" -p "${stage}/" --component-group CG.Files --var var.SourceDir
        --directory-ref INSTALLDIR --win64
    INPUT_FILE "${work}/files.txt" OUTPUT_FILE "${work}/files.wxs" COMMAND_ERROR_IS_FATAL ANY)

# wixl takes only relative Source paths: it runs in the folder itself.
execute_process(
    COMMAND "${WIXL}" -a x64 -D Win64=yes -D SourceDir=. -D Version=${VERSION}
        -o "${output}" "${valdremo_wxs}" "${work}/files.wxs"
    WORKING_DIRECTORY "${stage}" COMMAND_ERROR_IS_FATAL ANY)

# wixl files the summary under English whatever the package's language: French (1036).
execute_process(COMMAND "${MSIINFO}" suminfo "${output}" OUTPUT_VARIABLE summary
    COMMAND_ERROR_IS_FATAL ANY)
string(REGEX MATCH "Revision number \\(UUID\\): ([^\n]*)" _ "${summary}")
execute_process(
    COMMAND "${MSIBUILD}" "${output}" -s "Valdremo ${VERSION}" Valdremo "x64;1036"
        "${CMAKE_MATCH_1}"
    COMMAND_ERROR_IS_FATAL ANY)
file(REMOVE_RECURSE "${work}")
