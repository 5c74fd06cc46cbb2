# CPack's External generator runs this once the deployed folder is staged: the MSI package is
# made from exactly what the ZIP holds.
include(${CMAKE_CURRENT_LIST_DIR}/build_msi.cmake)

set(msi "${CPACK_PACKAGE_DIRECTORY}/${CPACK_PACKAGE_FILE_NAME}.msi")
valdremo_build_msi("${CPACK_TEMPORARY_DIRECTORY}" "${CPACK_PACKAGE_VERSION}" "${msi}")
set(CPACK_EXTERNAL_BUILT_PACKAGES "${msi}")
