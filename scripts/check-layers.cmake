# Checks that every include between the folders of src/ points down the layers
#
#   shell -> network, staff, subjects, viewer, exchange, statistics -> report, toolkit -> store -> runtime
#   shell -> tools (the working folder's writer) -> store -> runtime
#
# and that Qt headers are included only by the toolkit, the program's entry and
# the picture renderer. Run as
#   cmake -DROOT=<folder holding src/> -P scripts/check-layers.cmake
# It lists every include that breaks the rule and fails if there is one.

cmake_minimum_required(VERSION 3.25)

if(NOT ROOT)
  message(FATAL_ERROR "check-layers: give -DROOT=<folder holding src/>")
endif()

get_filename_component(ROOT "${ROOT}" ABSOLUTE)

set(layers runtime store report toolkit network staff subjects viewer exchange statistics shell tools)
set(windows network staff subjects viewer exchange statistics)

# The folders a folder's files may include, besides its own.
set(below_runtime "")
set(below_store runtime)
set(below_report store runtime)
set(below_toolkit store runtime)
foreach(window IN LISTS windows)
  set(below_${window} report toolkit store runtime)
endforeach()
set(below_shell ${windows} report toolkit tools store runtime)
set(below_tools store runtime)

# Files that may include Qt headers.
set(qt_allowed_folders toolkit)
set(qt_allowed_files shell/main.cpp tools/render_pictures.cpp tools/bitmap_files.cpp tools/bitmap_files.h)

file(GLOB_RECURSE sources RELATIVE ${ROOT}/src ${ROOT}/src/*.h ${ROOT}/src/*.cpp)
list(SORT sources)
set(faults 0)
foreach(source IN LISTS sources)
  string(REGEX MATCH "^[^/]+" folder "${source}")
  if(NOT folder IN_LIST layers)
    message(NOTICE "src/${source}: the folder '${folder}' is no layer of the program")
    math(EXPR faults "${faults} + 1")
    continue()
  endif()
  file(STRINGS ${ROOT}/src/${source} includes REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<]")
  foreach(line IN LISTS includes)
    if(line MATCHES "\"(([a-z_]+)/[^\"]*)\"")
      set(used ${CMAKE_MATCH_2})
      set(path ${CMAKE_MATCH_1})
      if(used IN_LIST layers AND NOT used STREQUAL folder AND NOT used IN_LIST below_${folder})
        string(REPLACE ";" "/, " allowed "${folder};${below_${folder}}")
        message(NOTICE "src/${source} includes \"${path}\", which points up or sideways: ${folder} may include ${allowed}/")
        math(EXPR faults "${faults} + 1")
      endif()
    elseif(line MATCHES "<(Q[A-Za-z]*)>")
      if(NOT folder IN_LIST qt_allowed_folders AND NOT source IN_LIST qt_allowed_files)
        message(NOTICE "src/${source} includes <${CMAKE_MATCH_1}>: Qt headers belong to the toolkit")
        math(EXPR faults "${faults} + 1")
      endif()
    endif()
  endforeach()
endforeach()

list(LENGTH sources checked)
if(faults GREATER 0)
  message(FATAL_ERROR "check-layers: ${faults} include(s) break the layer order")
endif()
message(STATUS "check-layers: ${checked} files, every include points down")
