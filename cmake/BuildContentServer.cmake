# Builds the tree the content server serves, run as a script:
#   cmake -DSOURCE=<resources/server> -DOUTPUT=<dir> -P BuildContentServer.cmake
# Files outside "packs/" are copied as they are, except the file list; each
# archive the file list names ("<stem>.zip") is zipped from the folder
# "packs/<stem>/", and the served file list gains each archive's size.
cmake_minimum_required(VERSION 3.25)

if(NOT SOURCE OR NOT OUTPUT)
  message(FATAL_ERROR "SOURCE and OUTPUT must be given")
endif()

set(list_name "android/download_file_list.json")
file(REMOVE_RECURSE "${OUTPUT}")
file(MAKE_DIRECTORY "${OUTPUT}/android")

file(GLOB_RECURSE plain_files RELATIVE "${SOURCE}" "${SOURCE}/*")
foreach(f IN LISTS plain_files)
  if(NOT f MATCHES "^packs/" AND NOT f STREQUAL list_name)
    get_filename_component(dir "${OUTPUT}/${f}" DIRECTORY)
    file(COPY "${SOURCE}/${f}" DESTINATION "${dir}")
  endif()
endforeach()

file(READ "${SOURCE}/${list_name}" list_json)
string(JSON count LENGTH "${list_json}" files)
math(EXPR last "${count} - 1")
foreach(i RANGE ${last})
  string(JSON archive MEMBER "${list_json}" files ${i})
  if(NOT archive MATCHES "^[A-Za-z0-9_-]+\\.zip$")
    message(FATAL_ERROR "${list_name}: \"${archive}\" is not a plain .zip name")
  endif()
  string(REGEX REPLACE "\\.zip$" "" stem "${archive}")
  set(folder "${SOURCE}/packs/${stem}")
  file(GLOB_RECURSE entries LIST_DIRECTORIES false RELATIVE "${folder}" "${folder}/*")
  if(NOT entries)
    message(FATAL_ERROR "${list_name} names ${archive}, but packs/${stem}/ holds no files")
  endif()
  list(SORT entries)
  # Relative entry names come from the working directory; a fixed time keeps the
  # archives the same from build to build.
  execute_process(
    COMMAND "${CMAKE_COMMAND}" -E tar cf "${OUTPUT}/android/${archive}" --format=zip --mtime=2024-01-01 -- ${entries}
    WORKING_DIRECTORY "${folder}"
    RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "cannot zip packs/${stem}/")
  endif()
  file(SIZE "${OUTPUT}/android/${archive}" size)
  string(JSON list_json SET "${list_json}" files "${archive}" size ${size})
endforeach()
file(WRITE "${OUTPUT}/${list_name}" "${list_json}\n")
