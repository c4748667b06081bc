# Writes OUT: the commit that the release files are built from and its time (seconds since 1970),
# as "COMMIT TIME". The file is rewritten only when that changes, so that the packages are built again
# exactly when the commit changes. SOURCE_DATE_EPOCH, when set, gives the time instead; sources
# without git give the commit "unknown" and, without SOURCE_DATE_EPOCH, the time 0.
# Called by the build with SOURCE (the source folder) and OUT.
cmake_minimum_required(VERSION 3.21)
set(commit unknown)
set(time 0)
find_package(Git QUIET)
if(GIT_FOUND)
  execute_process(COMMAND ${GIT_EXECUTABLE} -C ${SOURCE} log -1 --format=%H\ %ct
                  OUTPUT_VARIABLE head RESULT_VARIABLE failed OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  if(NOT failed AND head MATCHES "^([0-9a-f]+) ([0-9]+)$")
    set(commit ${CMAKE_MATCH_1})
    set(time ${CMAKE_MATCH_2})
  endif()
endif()
if(DEFINED ENV{SOURCE_DATE_EPOCH})
  set(time $ENV{SOURCE_DATE_EPOCH})
endif()
file(WRITE ${OUT}.new "${commit} ${time}\n")
execute_process(COMMAND ${CMAKE_COMMAND} -E copy_if_different ${OUT}.new ${OUT})
file(REMOVE ${OUT}.new)
