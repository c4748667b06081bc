# The entry of one version in CHANGELOG.md: the lines between its heading "## [VERSION] - DATE" (or
# "## [VERSION]") and the next heading of that level, without the blank lines around them.
#   include() it for changelog_entry(FILE VERSION OUT), which sets OUT to the entry or to "" when the
#   version has none;
#   or call it as a script with CHANGELOG and VERSION: it prints the entry, and fails when there is
#   none (scripts/package does so before it builds a release).
cmake_minimum_required(VERSION 3.21)

function(changelog_entry file version out)
  file(READ ${file} text)
  string(REPLACE "\r\n" "\n" text "\n${text}\n")
  set(entry "")
  set(rest "${text}")
  while(TRUE)
    string(FIND "${rest}" "\n## [${version}]" at)
    if(at EQUAL -1)
      break()
    endif()
    string(LENGTH "\n## [${version}]" length)
    math(EXPR after "${at} + ${length}")
    string(SUBSTRING "${rest}" ${after} -1 rest)
    # The heading ends here, or goes on with its date.
    if(rest MATCHES "^(\n| - [^\n]*\n)")
      string(LENGTH "${CMAKE_MATCH_1}" length)
      string(SUBSTRING "${rest}" ${length} -1 rest)
      string(FIND "${rest}" "\n## " next)
      string(SUBSTRING "${rest}" 0 ${next} entry)
      string(STRIP "${entry}" entry)
      break()
    endif()
  endwhile()
  set(${out} "${entry}" PARENT_SCOPE)
endfunction()

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  changelog_entry(${CHANGELOG} ${VERSION} entry)
  if(entry STREQUAL "")
    message(FATAL_ERROR "${CHANGELOG} has no entry for version ${VERSION}: add one headed "
                        "\"## [${VERSION}] - YYYY-MM-DD\" before building the release")
  endif()
  message("${entry}")
endif()
