# The steps of the release files that must not depend on when or where they are built, called by the
# build as a script with STEP, STAMP (the file that release_stamp.cmake writes) and the step's values:
#   zip  OUT from the one folder in STAGE (FOLDER) and its files, in name order, each file with the
#        commit's time (tool ZIP)
#   msi  OUT from WXS and the files of the folder STAGE (tools WIXL, MSIBUILD, MSIINFO, FAKETIME), with
#        the values VERSION, FILE_VERSION, MANUFACTURER, HELPLINK, UPGRADE_CODE and PRODUCT_CODE
cmake_minimum_required(VERSION 3.21)
file(READ ${STAMP} stamp)
if(NOT stamp MATCHES "^([0-9a-z]+) ([0-9]+)")
  message(FATAL_ERROR "${STAMP}: no commit and time")
endif()
set(commit ${CMAKE_MATCH_1})
set(time ${CMAKE_MATCH_2})
# string(TIMESTAMP) shows SOURCE_DATE_EPOCH when it is set; the tools below see UTC.
set(ENV{SOURCE_DATE_EPOCH} ${time})
set(ENV{TZ} UTC)
string(TIMESTAMP when "%Y-%m-%d %H:%M:%S" UTC)

function(run)
  execute_process(COMMAND ${ARGN} WORKING_DIRECTORY ${STAGE} RESULT_VARIABLE failed)
  if(failed)
    string(REPLACE ";" " " line "${ARGN}")
    message(FATAL_ERROR "failed (${failed}): ${line}")
  endif()
endfunction()

# Same time and same permissions for every file, whatever the checkout and the umask gave them.
function(settle files)
  run(chmod 0644 ${files})
  run(touch -d @${time} ${files})
endfunction()

if(STEP STREQUAL "zip")
  # The names in the zip start with the folder, so that it unpacks into that one folder.
  file(GLOB names RELATIVE ${STAGE} ${STAGE}/${FOLDER}/*)
  list(SORT names)
  list(TRANSFORM names PREPEND ${STAGE}/ OUTPUT_VARIABLE files)
  settle("${files}")
  file(REMOVE ${OUT})
  # -X: no owner or extended time fields; -D: no folder entries (the folder comes with the names).
  run(${ZIP} -q -X -D ${OUT} ${names})
elseif(STEP STREQUAL "msi")
  file(GLOB files ${STAGE}/*)
  settle("${files}")
  file(REMOVE ${OUT}.part)
  # wixl writes the clock's time into the package and knows no SOURCE_DATE_EPOCH: it sees a clock
  # that stands at the commit's time. Its cabinet takes the files' times.
  run(${FAKETIME} -f "${when}" ${WIXL} --arch x64 -o ${OUT}.part -D Version=${VERSION} -D "Manufacturer=${MANUFACTURER}"
      -D HelpLink=${HELPLINK} -D UpgradeCode=${UPGRADE_CODE} -D ProductCode=${PRODUCT_CODE} ${WXS})

  # What wixl does not do, set in the tables:
  # - the program's version in the File table, so that the file version rules of Windows Installer
  #   see a newer program as newer;
  # - an upgrade removes the older version right after InstallValidate, before the newer one is
  #   installed (wixl puts it after InstallFinalize, where Wine's removal of the older version also
  #   drops the newer one's registration under the upgrade code that both share);
  # - the package code (summary information), derived from the version and the commit instead of
  #   drawn at random.
  string(UUID package_code NAMESPACE ${UPGRADE_CODE} NAME "Optivane ${VERSION} ${commit} package" TYPE SHA1 UPPER)
  # Called directly: the template "x64;1033" would be split as a list on its way through run().
  execute_process(COMMAND ${MSIBUILD} ${OUT}.part
      -q "UPDATE `File` SET `Version` = '${FILE_VERSION}' WHERE `File` = 'OptivaneExe'"
      -q "UPDATE `InstallExecuteSequence` SET `Sequence` = 1401 WHERE `Action` = 'RemoveExistingProducts'"
      -s Optivane "${MANUFACTURER}" "x64;1033" "{${package_code}}"
    RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "msibuild failed (${failed}) on ${OUT}.part")
  endif()
  file(RENAME ${OUT}.part ${OUT})
else()
  message(FATAL_ERROR "unknown STEP ${STEP}")
endif()
