# The release files of Optivane.exe, built by the target "dist" into ${CMAKE_BINARY_DIR}/dist:
#   Optivane-<version>-portable.zip  the program, README.txt and the licence texts, in the folder
#                                    Optivane-<version>
#   Optivane-<version>-x64.msi       the per-user Windows Installer package (made by wixl, msitools)
#   SHA256SUMS                       for both
# Everything the packages show (version, publisher, icon, addresses) comes from the build settings.

# The same for every version of the package: it is how a newer package finds the older one to replace.
set(OPTIVANE_UPGRADE_CODE "7B0F3E2C-5D1A-4C8E-9A61-2F4B7D93C015")
# The product code belongs to one version, so it is derived from the version.
string(UUID OPTIVANE_PRODUCT_CODE NAMESPACE ${OPTIVANE_UPGRADE_CODE} NAME "Optivane ${OPTIVANE_VERSION} x64"
       TYPE SHA1 UPPER)
set(OPTIVANE_FILE_VERSION "${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}.${PROJECT_VERSION_PATCH}.0")

# The licence statements of the MinGW-w64 runtime parts that the static link puts into the program,
# as the distribution's packages ship them.
set(OPTIVANE_GCC_RUNTIME_COPYRIGHT "/usr/share/doc/gcc-mingw-w64-base/copyright" CACHE FILEPATH
    "Copyright file of the GCC runtime libraries (libstdc++, libgcc) of the MinGW-w64 compiler")
set(OPTIVANE_MINGW_RUNTIME_COPYRIGHT "/usr/share/doc/mingw-w64-common/copyright" CACHE FILEPATH
    "Copyright file of the MinGW-w64 C runtime and winpthreads")
set(OPTIVANE_GPL3_TEXT "/usr/share/common-licenses/GPL-3" CACHE FILEPATH
    "Text of the GNU General Public License version 3, to which the GCC runtime exception refers")

find_program(OPTIVANE_WIXL wixl)
find_program(OPTIVANE_MSIBUILD msibuild)
find_program(OPTIVANE_MSIINFO msiinfo)
find_program(OPTIVANE_FAKETIME faketime)
find_program(OPTIVANE_ZIP zip)
find_program(OPTIVANE_SHA256SUM sha256sum)
set(_missing "")
foreach(_tool OPTIVANE_WIXL OPTIVANE_MSIBUILD OPTIVANE_MSIINFO OPTIVANE_FAKETIME OPTIVANE_ZIP OPTIVANE_SHA256SUM)
  if(NOT ${_tool})
    list(APPEND _missing ${_tool})
  endif()
endforeach()
foreach(_file OPTIVANE_GCC_RUNTIME_COPYRIGHT OPTIVANE_MINGW_RUNTIME_COPYRIGHT OPTIVANE_GPL3_TEXT)
  if(NOT EXISTS ${${_file}})
    list(APPEND _missing ${_file})
  endif()
endforeach()
if(_missing)
  message(STATUS "No target dist: missing ${_missing} (scripts/setup installs the tools)")
  return()
endif()

set(OPTIVANE_DIST_DIR ${CMAKE_BINARY_DIR}/dist)
set(_stage ${CMAKE_BINARY_DIR}/packaging)
set(OPTIVANE_PORTABLE_ZIP ${OPTIVANE_DIST_DIR}/Optivane-${OPTIVANE_VERSION}-portable.zip)
set(OPTIVANE_MSI ${OPTIVANE_DIST_DIR}/Optivane-${OPTIVANE_VERSION}-x64.msi)
set(OPTIVANE_SHA256SUMS ${OPTIVANE_DIST_DIR}/SHA256SUMS)

# The texts, with Windows line ends.
configure_file(${CMAKE_SOURCE_DIR}/packaging/README.txt.in ${_stage}/README.txt @ONLY NEWLINE_STYLE WIN32)
set(_licences ${_stage}/licences/LICENSE.txt ${_stage}/licences/LICENSE-MinGW-w64-runtime.txt)
add_custom_command(OUTPUT ${_licences}
  COMMAND ${CMAKE_COMMAND} -DOUT=${_stage}/licences -DPROGRAM_LICENCE=${CMAKE_SOURCE_DIR}/resources/lang/legal-en.txt
          -DGCC_COPYRIGHT=${OPTIVANE_GCC_RUNTIME_COPYRIGHT} -DMINGW_COPYRIGHT=${OPTIVANE_MINGW_RUNTIME_COPYRIGHT}
          -DGPL3=${OPTIVANE_GPL3_TEXT} -P ${CMAKE_SOURCE_DIR}/packaging/licences.cmake
  DEPENDS ${CMAKE_SOURCE_DIR}/packaging/licences.cmake ${CMAKE_SOURCE_DIR}/resources/lang/legal-en.txt
          ${OPTIVANE_GCC_RUNTIME_COPYRIGHT}
          ${OPTIVANE_MINGW_RUNTIME_COPYRIGHT} ${OPTIVANE_GPL3_TEXT}
  COMMENT "Collecting the licence texts"
  VERBATIM)

# The custom actions of the package (packaging/setup_actions.cpp), carried in its Binary table.
add_library(optivane_setup SHARED packaging/setup_actions.cpp app/running_copy.cpp packaging/setup_actions.rc)
set_source_files_properties(packaging/setup_actions.rc PROPERTIES OBJECT_DEPENDS ${CMAKE_BINARY_DIR}/generated/version.h)
target_include_directories(optivane_setup PRIVATE ${CMAKE_SOURCE_DIR})
target_compile_options(optivane_setup PRIVATE ${OPTIVANE_WARNINGS})
target_link_libraries(optivane_setup PRIVATE msi user32 kernel32 advapi32)
set_target_properties(optivane_setup PROPERTIES PREFIX "")
optivane_harden(optivane_setup)

# The release files take the last commit's time and, for the package code, its name
# (packaging/release_stamp.cmake); the stamp changes only with the commit.
set(_release_stamp ${_stage}/release-stamp.txt)
add_custom_target(release_stamp
  COMMAND ${CMAKE_COMMAND} -DSOURCE=${CMAKE_SOURCE_DIR} -DOUT=${_release_stamp}
          -P ${CMAKE_SOURCE_DIR}/packaging/release_stamp.cmake
  BYPRODUCTS ${_release_stamp}
  COMMENT "Reading the commit of the release files"
  VERBATIM)
set(_release_files ${CMAKE_COMMAND} -DSTAMP=${_release_stamp})
set(_release_script -P ${CMAKE_SOURCE_DIR}/packaging/release_files.cmake)

# The portable zip: exactly these files, in one folder named after the version.
set(_portable_folder Optivane-${OPTIVANE_VERSION})
set(_portable ${_stage}/portable/${_portable_folder})
add_custom_command(OUTPUT ${OPTIVANE_PORTABLE_ZIP}
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${_stage}/portable
  COMMAND ${CMAKE_COMMAND} -E make_directory ${_portable} ${OPTIVANE_DIST_DIR}
  COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:Optivane> ${_portable}/Optivane.exe
  COMMAND ${CMAKE_COMMAND} -E copy ${_stage}/README.txt ${_portable}/README.txt
  COMMAND ${CMAKE_COMMAND} -E copy ${_licences} ${_portable}
  COMMAND ${_release_files} -DSTEP=zip -DSTAGE=${_stage}/portable -DFOLDER=${_portable_folder}
          -DOUT=${OPTIVANE_PORTABLE_ZIP} -DZIP=${OPTIVANE_ZIP} ${_release_script}
  DEPENDS Optivane ${_stage}/README.txt ${_licences} ${_release_stamp} release_stamp
          ${CMAKE_SOURCE_DIR}/packaging/release_files.cmake
  COMMENT "Packing ${OPTIVANE_PORTABLE_ZIP}"
  VERBATIM)

# The Windows Installer package, from the files gathered in one folder (wixl takes them by their
# names there); packaging/release_files.cmake sets in its tables what wixl does not.
add_custom_command(OUTPUT ${OPTIVANE_MSI}
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${_stage}/msi
  COMMAND ${CMAKE_COMMAND} -E make_directory ${_stage}/msi ${OPTIVANE_DIST_DIR}
  COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:Optivane> ${_stage}/msi/Optivane.exe
  COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:optivane_setup> ${_stage}/msi/optivane_setup.dll
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/resources/optivane.ico ${_licences} ${_stage}/README.txt
          ${_stage}/msi
  COMMAND ${_release_files} -DSTEP=msi -DSTAGE=${_stage}/msi -DOUT=${OPTIVANE_MSI}
          -DWXS=${CMAKE_SOURCE_DIR}/packaging/optivane.wxs -DWIXL=${OPTIVANE_WIXL} -DMSIBUILD=${OPTIVANE_MSIBUILD}
          -DMSIINFO=${OPTIVANE_MSIINFO} -DFAKETIME=${OPTIVANE_FAKETIME}
          -DVERSION=${OPTIVANE_VERSION} -DFILE_VERSION=${OPTIVANE_FILE_VERSION} -DMANUFACTURER=${OPTIVANE_PUBLISHER}
          -DHELPLINK=${OPTIVANE_HOMEPAGE} -DUPGRADE_CODE=${OPTIVANE_UPGRADE_CODE} -DPRODUCT_CODE=${OPTIVANE_PRODUCT_CODE}
          ${_release_script}
  DEPENDS Optivane optivane_setup ${CMAKE_SOURCE_DIR}/packaging/optivane.wxs ${CMAKE_SOURCE_DIR}/resources/optivane.ico
          ${_licences} ${_stage}/README.txt ${_release_stamp} release_stamp ${CMAKE_SOURCE_DIR}/packaging/release_files.cmake
  COMMENT "Building ${OPTIVANE_MSI}"
  VERBATIM)

add_custom_command(OUTPUT ${OPTIVANE_SHA256SUMS}
  COMMAND ${OPTIVANE_SHA256SUM} Optivane-${OPTIVANE_VERSION}-portable.zip Optivane-${OPTIVANE_VERSION}-x64.msi
          > SHA256SUMS
  DEPENDS ${OPTIVANE_PORTABLE_ZIP} ${OPTIVANE_MSI}
  WORKING_DIRECTORY ${OPTIVANE_DIST_DIR}
  COMMENT "Writing ${OPTIVANE_SHA256SUMS}"
  VERBATIM)

# The winget manifest of the package, in ${OPTIVANE_DIST_DIR}/winget.
set(OPTIVANE_DOWNLOAD_URL "${OPTIVANE_HOMEPAGE}download/" CACHE STRING
    "Address under which the release files are published (ending in /), for the winget manifest")
set(OPTIVANE_LICENSE_URL "${OPTIVANE_HOMEPAGE}license" CACHE STRING
    "Address of the program's licence text, for the winget manifest")
set(OPTIVANE_RELEASE_NOTES_URL "${OPTIVANE_HOMEPAGE}changelog" CACHE STRING
    "Address of the release notes (CHANGELOG.md as published), for the winget manifest")
set(OPTIVANE_WINGET_DIR ${OPTIVANE_DIST_DIR}/winget)
add_custom_command(OUTPUT ${OPTIVANE_WINGET_DIR}/Optivane.Optivane.installer.yaml
  COMMAND ${CMAKE_COMMAND} -DMSI=${OPTIVANE_MSI} -DOUT=${OPTIVANE_WINGET_DIR} -DVERSION=${OPTIVANE_VERSION}
          -DPUBLISHER=${OPTIVANE_PUBLISHER} -DHOMEPAGE=${OPTIVANE_HOMEPAGE} -DDOWNLOAD_URL=${OPTIVANE_DOWNLOAD_URL}
          -DLICENSE_URL=${OPTIVANE_LICENSE_URL} -DRELEASE_NOTES_URL=${OPTIVANE_RELEASE_NOTES_URL}
          -DPRODUCT_CODE=${OPTIVANE_PRODUCT_CODE} -DUPGRADE_CODE=${OPTIVANE_UPGRADE_CODE}
          -DCHANGELOG=${CMAKE_SOURCE_DIR}/CHANGELOG.md -P ${CMAKE_SOURCE_DIR}/packaging/winget.cmake
  DEPENDS ${OPTIVANE_MSI} ${CMAKE_SOURCE_DIR}/packaging/winget.cmake ${CMAKE_SOURCE_DIR}/packaging/changelog.cmake
          ${CMAKE_SOURCE_DIR}/CHANGELOG.md
  COMMENT "Writing the winget manifest into ${OPTIVANE_WINGET_DIR}"
  VERBATIM)

add_custom_target(dist DEPENDS ${OPTIVANE_SHA256SUMS} ${OPTIVANE_WINGET_DIR}/Optivane.Optivane.installer.yaml)
