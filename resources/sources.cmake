# Resources of Optivane.exe: the .rc file and everything it pulls in.
# The manifest carries the version, filled in like version.h.
configure_file(${CMAKE_SOURCE_DIR}/resources/optivane.manifest.in ${CMAKE_BINARY_DIR}/generated/optivane.manifest @ONLY)
set(OPTIVANE_RESOURCE_FILES ${CMAKE_SOURCE_DIR}/resources/optivane.rc)
set(OPTIVANE_RESOURCE_DEPENDS language_archive)
set_source_files_properties(${CMAKE_SOURCE_DIR}/resources/optivane.rc PROPERTIES
  OBJECT_DEPENDS "${CMAKE_SOURCE_DIR}/resources/optivane.ico;${CMAKE_BINARY_DIR}/generated/optivane.manifest;${CMAKE_SOURCE_DIR}/resources/resource.h;${CMAKE_SOURCE_DIR}/resources/hotkey_dialog.rc;${CMAKE_BINARY_DIR}/generated/version.h;${CMAKE_SOURCE_DIR}/resources/language_archive.rc;${OPTIVANE_LANGUAGE_ARCHIVE}")
set(CMAKE_RC_FLAGS "${CMAKE_RC_FLAGS} -I${CMAKE_BINARY_DIR}/generated -I${CMAKE_SOURCE_DIR}")
enable_language(RC)
