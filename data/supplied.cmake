# The supplied pictures, manual and report definitions, built from their sources under data/ into
# ${CMAKE_BINARY_DIR}/supplied/, from where they are copied into a working folder.
# Included from the Qt part of src/shell/CMakeLists.txt: the pictures are
# rendered by render-pictures (src/tools); a build for Windows runs the one of
# a build for the build machine, named by TARVELIS_HOST_RENDER_PICTURES.

# Debian's fp-utils gives chmcmd; where there is none the manual is left out.
find_program(CHMCMD chmcmd)
if(NOT CHMCMD)
  message(WARNING "chmcmd not found: Manual.CHM will not be built")
endif()

set(TARVELIS_SUPPLIED_DIR ${CMAKE_BINARY_DIR}/supplied)
set(pictures_dir ${CMAKE_SOURCE_DIR}/data/pictures)
set(manual_dir ${CMAKE_SOURCE_DIR}/data/manual)

# Each picture named in the list, by the name it is built under.
# Windows' folders do not tell names apart by their case, and both names of a
# picture named twice so (select.bmp, SELECT.BMP) find the one file there: a
# Windows build makes it once, from a list without the second name.
file(STRINGS ${pictures_dir}/pictures.list picture_lines REGEX "^[^#]")
set(picture_sources)
set(picture_outputs)
set(picture_list_lines)
set(picture_names_folded)
foreach(line IN LISTS picture_lines)
  string(REGEX REPLACE "[ \t]+" ";" fields "${line}")
  list(LENGTH fields field_count)
  if(field_count EQUAL 3)
    list(GET fields 0 source)
    list(GET fields 1 target)
    string(TOLOWER "${target}" folded)
    if(WIN32 AND folded IN_LIST picture_names_folded)
      continue()
    endif()
    list(APPEND picture_names_folded "${folded}")
    list(APPEND picture_sources ${pictures_dir}/${source})
    list(APPEND picture_outputs ${TARVELIS_SUPPLIED_DIR}/${target})
    string(APPEND picture_list_lines "${line}\n")
  endif()
endforeach()
set(picture_list ${CMAKE_BINARY_DIR}/pictures.list)
file(CONFIGURE OUTPUT ${picture_list} CONTENT "${picture_list_lines}" @ONLY)

if(CMAKE_CROSSCOMPILING)
  set(TARVELIS_HOST_RENDER_PICTURES "" CACHE FILEPATH "render-pictures built for the build machine")
  if(NOT EXISTS "${TARVELIS_HOST_RENDER_PICTURES}")
    message(FATAL_ERROR "A build for another system draws the pictures with the build machine's "
                        "render-pictures: set TARVELIS_HOST_RENDER_PICTURES to it")
  endif()
  set(render_pictures ${TARVELIS_HOST_RENDER_PICTURES})
  set(render_pictures_dependency ${TARVELIS_HOST_RENDER_PICTURES})
else()
  set(render_pictures $<TARGET_FILE:render-pictures>)
  set(render_pictures_dependency render-pictures)
endif()

add_custom_command(
  OUTPUT ${picture_outputs}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${TARVELIS_SUPPLIED_DIR}
  COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen
          ${render_pictures} ${picture_list} ${pictures_dir} ${TARVELIS_SUPPLIED_DIR}
  DEPENDS ${render_pictures_dependency} ${picture_list} ${picture_sources}
  COMMENT "Rendering the supplied pictures"
  VERBATIM
)

set(manual_outputs)
if(CHMCMD)
  # chmcmd compiles in the project's folder, so it works on a copy of the sources.
  file(GLOB manual_sources CONFIGURE_DEPENDS
    ${manual_dir}/*.html ${manual_dir}/*.css ${manual_dir}/*.hhp ${manual_dir}/*.hhc ${manual_dir}/*.hhk)
  set(manual_work ${CMAKE_BINARY_DIR}/manual)
  add_custom_command(
    OUTPUT ${TARVELIS_SUPPLIED_DIR}/Manual.CHM
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${manual_work}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${manual_work} ${TARVELIS_SUPPLIED_DIR}
    COMMAND ${CMAKE_COMMAND} -E copy ${manual_sources} ${manual_work}
    COMMAND ${CMAKE_COMMAND} -E chdir ${manual_work} ${CHMCMD} --verbosity 0 Manual.hhp
    COMMAND ${CMAKE_COMMAND} -E copy ${manual_work}/Manual.CHM ${TARVELIS_SUPPLIED_DIR}/Manual.CHM
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
    DEPENDS ${manual_sources}
    COMMENT "Compiling the manual Manual.CHM"
    VERBATIM
  )

  set(manual_outputs ${TARVELIS_SUPPLIED_DIR}/Manual.CHM)
endif()

# The report definitions are copied byte for byte (Windows-1250 text, CRLF).
file(GLOB report_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/data/reports/*.rpt)
set(report_outputs)
foreach(source IN LISTS report_sources)
  get_filename_component(name ${source} NAME)
  add_custom_command(
    OUTPUT ${TARVELIS_SUPPLIED_DIR}/${name}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${TARVELIS_SUPPLIED_DIR}
    COMMAND ${CMAKE_COMMAND} -E copy ${source} ${TARVELIS_SUPPLIED_DIR}/${name}
    DEPENDS ${source}
    VERBATIM
  )
  list(APPEND report_outputs ${TARVELIS_SUPPLIED_DIR}/${name})
endforeach()

add_custom_target(supplied ALL DEPENDS ${picture_outputs} ${manual_outputs} ${report_outputs})
