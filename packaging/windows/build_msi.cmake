# SPDX-License-Identifier: MIT
# Builds the Windows Installer package of a deployed folder with wixl (Debian's msitools), from
# packaging/windows/valdremo.wxs and the file list that wixl-heat makes of the folder:
#   cmake -DPACKAGE=TREE/msi-package.cmake -DSTAGE=DIR -DOUTPUT=FILE.msi -P packaging/windows/build_msi.cmake
# PACKAGE is the file that the Windows build tree holds: the version, the UpgradeCode and the
# tree's SOURCE_DATE_EPOCH. A test may give another version with -DVERSION.
# The same folder gives the same bytes, wherever it lies and whenever it is packed: the codes are
# derived from what they stand for, and the times are those the tree's binaries carry.
cmake_minimum_required(VERSION 3.25)

set(valdremo_wxs ${CMAKE_CURRENT_LIST_DIR}/valdremo.wxs)
if(DEFINED VERSION)
    set(given_version ${VERSION})
endif()
include("${PACKAGE}")
if(DEFINED given_version)
    set(VERSION ${given_version})
endif()
# The UpgradeCode is also the namespace of the codes derived here.
set(upgrade_code ${UPGRADE_CODE})
set(ENV{SOURCE_DATE_EPOCH} ${SOURCE_DATE_EPOCH})

find_program(WIXL wixl REQUIRED)
find_program(WIXL_HEAT wixl-heat REQUIRED)
find_program(MSIBUILD msibuild REQUIRED)
find_program(FAKETIME faketime REQUIRED)
get_filename_component(stage "${STAGE}" ABSOLUTE)
get_filename_component(output "${OUTPUT}" ABSOLUTE)

# Paths relative to the folder: wixl-heat derives the files' keys from the paths it is given.
file(GLOB_RECURSE files RELATIVE "${stage}" "${stage}/*")
list(SORT files)
set(file_list)
set(contents "${VERSION}\n")
foreach(file IN LISTS files)
    string(APPEND file_list "./${file}\n")
    file(SHA256 "${stage}/${file}" file_hash)
    string(APPEND contents "${file_hash} ${file}\n")
endforeach()
set(work "${output}.work")
file(REMOVE_RECURSE "${work}")
file(MAKE_DIRECTORY "${work}")
file(WRITE "${work}/files.txt" "${file_list}")
execute_process(
    COMMAND "${WIXL_HEAT}" -p ./ --component-group CG.Files --var var.SourceDir
        --directory-ref INSTALLDIR --win64
    INPUT_FILE "${work}/files.txt" OUTPUT_FILE "${work}/files.wxs" WORKING_DIRECTORY "${stage}"
    COMMAND_ERROR_IS_FATAL ANY)
# Its directories' keys come from their absolute paths all the same: each one's key is made
# again from its path inside the folder, as its files' keys already are.
file(READ "${work}/files.wxs" fragment)
string(REGEX MATCHALL "[^\n]*\n" lines "${fragment}")
set(parents)
foreach(line IN LISTS lines)
    if(line MATCHES "<Directory Id=\"(dir[0-9A-F]+)\" Name=\"([^\"]+)\">")
        list(APPEND parents "${CMAKE_MATCH_2}")
        list(JOIN parents "/" directory)
        string(MD5 key "${directory}")
        string(TOUPPER "${key}" key)
        string(REPLACE "\"${CMAKE_MATCH_1}\"" "\"dir${key}\"" fragment "${fragment}")
    elseif(line MATCHES "</Directory>")
        list(POP_BACK parents)
    endif()
endforeach()
file(WRITE "${work}/files.wxs" "${fragment}")

# Windows Installer's rules: a new ProductCode for each version, and a new package code for each
# package that differs in anything. Components keep the keys that wixl derives from their files.
string(UUID product_code NAMESPACE ${upgrade_code} NAME "ProductCode ${VERSION}" TYPE SHA1 UPPER)
string(SHA256 contents_hash "${contents}")
string(UUID package_code NAMESPACE ${upgrade_code} NAME "Package ${contents_hash}" TYPE SHA1 UPPER)

# wixl and msibuild write the time they run at into the summary, and the cabinet takes the files'
# times in local time: both run at the commit's time, in UTC.
string(TIMESTAMP packed_at "%Y-%m-%d %H:%M:%S" UTC)
set(at_source_date ${CMAKE_COMMAND} -E env TZ=UTC "${FAKETIME}" -f "${packed_at}")

# wixl takes only relative Source paths: it runs in the folder itself.
execute_process(
    COMMAND ${at_source_date} "${WIXL}" -a x64 -D Win64=yes -D SourceDir=. -D Version=${VERSION}
        -D UpgradeCode=${upgrade_code} -D ProductCode=${product_code} -o "${output}"
        "${valdremo_wxs}" "${work}/files.wxs"
    WORKING_DIRECTORY "${stage}" COMMAND_ERROR_IS_FATAL ANY)

# wixl files the summary under English whatever the package's language: French (1036).
execute_process(
    COMMAND ${at_source_date} "${MSIBUILD}" "${output}" -s "Valdremo ${VERSION}" Valdremo
        "x64;1036" "{${package_code}}"
    COMMAND_ERROR_IS_FATAL ANY)
file(REMOVE_RECURSE "${work}")
