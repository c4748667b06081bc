# The language archive resource: resources/lang with the build's addresses and version filled in,
# packed by the langpack tool into generated/language_archive.bin (marker lines around an LZARI block).
# A cross build is handed a langpack built for the host in OPTIVANE_LANGPACK.
if(NOT DEFINED OPTIVANE_CONTACT_URL)
  set(OPTIVANE_CONTACT_URL "mailto:${OPTIVANE_CONTACT}")
endif()

set(OPTIVANE_LANG_SOURCES_DIR ${CMAKE_SOURCE_DIR}/resources/lang)
set(OPTIVANE_LANG_FILLED_DIR ${CMAKE_BINARY_DIR}/generated/lang)
set(OPTIVANE_LANGUAGE_ARCHIVE ${CMAKE_BINARY_DIR}/generated/language_archive.bin)

file(GLOB _lang_sources CONFIGURE_DEPENDS ${OPTIVANE_LANG_SOURCES_DIR}/*.txt)
set(_lang_filled "")
foreach(_source ${_lang_sources})
  get_filename_component(_name ${_source} NAME)
  configure_file(${_source} ${OPTIVANE_LANG_FILLED_DIR}/${_name} @ONLY)
  list(APPEND _lang_filled ${OPTIVANE_LANG_FILLED_DIR}/${_name})
endforeach()
# A source that was removed must not stay in the archive.
file(GLOB _lang_stale ${OPTIVANE_LANG_FILLED_DIR}/*.txt)
foreach(_file ${_lang_stale})
  if(NOT _file IN_LIST _lang_filled)
    file(REMOVE ${_file})
  endif()
endforeach()

if(CMAKE_CROSSCOMPILING)
  if(NOT OPTIVANE_LANGPACK)
    message(FATAL_ERROR "A cross build needs OPTIVANE_LANGPACK, the langpack tool built for the host")
  endif()
  set(_langpack ${OPTIVANE_LANGPACK})
  set(_langpack_depends ${OPTIVANE_LANGPACK})
else()
  set(_langpack $<TARGET_FILE:langpack>)
  set(_langpack_depends langpack)
endif()

add_custom_command(OUTPUT ${OPTIVANE_LANGUAGE_ARCHIVE}
  COMMAND ${_langpack} build --out ${OPTIVANE_LANGUAGE_ARCHIVE} ${OPTIVANE_LANG_FILLED_DIR}
  DEPENDS ${_lang_filled} ${_langpack_depends}
  COMMENT "Packing the language archive"
  VERBATIM)
add_custom_target(language_archive ALL DEPENDS ${OPTIVANE_LANGUAGE_ARCHIVE})
