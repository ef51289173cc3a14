# Each library's public include root holds its own folder only: the root of
# layer L is <build>/layers/L, in which L is a link to src/L. A library then
# sees "L/..." and the folders of the libraries it links, which are all below
# it, so an include that points up does not compile. (scripts/check-layers.cmake
# checks the same rule on the sources, tests included.)

set(TARVELIS_SOURCE_ROOT ${CMAKE_CURRENT_LIST_DIR}/..)

# The include root of `layer`, made on first use.
function(tarvelis_layer_root layer out)
  set(root ${CMAKE_BINARY_DIR}/layers/${layer})
  set(link ${root}/${layer})
  get_filename_component(target ${TARVELIS_SOURCE_ROOT}/src/${layer} REALPATH)
  if(IS_SYMLINK ${link})
    file(READ_SYMLINK ${link} current)
    if(NOT current STREQUAL target)
      file(REMOVE ${link})
    endif()
  endif()
  if(NOT EXISTS ${link})
    file(MAKE_DIRECTORY ${root})
    file(CREATE_LINK ${target} ${link} SYMBOLIC RESULT failed)
    if(failed AND WIN32)
      # Without the right to make symbolic links a directory junction serves.
      file(TO_NATIVE_PATH ${link} native_link)
      file(TO_NATIVE_PATH ${target} native_target)
      execute_process(COMMAND cmd /c mklink /J ${native_link} ${native_target}
                      RESULT_VARIABLE failed OUTPUT_QUIET)
    endif()
    if(failed)
      message(FATAL_ERROR "Cannot link ${link} to ${target}: ${failed}")
    endif()
  endif()
  set(${out} ${root} PARENT_SCOPE)
endfunction()

# Gives `target` the include root of `layer` (the folder under src/ it lives in).
function(tarvelis_layer target layer)
  tarvelis_layer_root(${layer} root)
  target_include_directories(${target} PUBLIC ${root})
endfunction()
