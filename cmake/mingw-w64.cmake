# Cross-compiling for 64-bit Windows with Debian's mingw-w64 (posix threads),
# run under Wine.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)

set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32)
# The libraries built for Windows outside the system's folders (Qt from
# scripts/windows-qt) are found under their own prefix.
if(TARVELIS_WINDOWS_PREFIX)
  list(APPEND CMAKE_FIND_ROOT_PATH ${TARVELIS_WINDOWS_PREFIX})
  list(APPEND CMAKE_PREFIX_PATH ${TARVELIS_WINDOWS_PREFIX})
endif()
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Self-contained programs: no mingw runtime DLLs to find at run time. Qt for
# Windows and everything linked with it share the runtime's DLLs instead, so
# that one C++ runtime serves the program and Qt.
if(NOT TARVELIS_MINGW_SHARED_RUNTIME)
  set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
endif()

# ctest and the test discovery start the programs through Wine (the script
# wine-run of the build tree), in a prefix of the build tree, without a
# display and without Wine's own messages.
find_program(TARVELIS_WINE NAMES wine64 PATHS /usr/lib/wine NO_DEFAULT_PATH)
if(NOT TARVELIS_WINE)
  find_program(TARVELIS_WINE NAMES wine64 wine)
endif()
set(tarvelis_wine_env "export WINEPREFIX='${CMAKE_BINARY_DIR}/wineprefix' WINEDEBUG=-all WINEDLLOVERRIDES='mscoree,mshtml='\nunset DISPLAY WAYLAND_DISPLAY\n")
# Programs linked with Qt for Windows find its DLLs and the runtime's on
# Wine's search path; Qt finds its plugins beside its DLLs. (Wine passes no
# QT_ variable to a Windows program: the test programs set their own.)
if(TARVELIS_MINGW_SHARED_RUNTIME AND TARVELIS_WINDOWS_PREFIX)
  foreach(dll libstdc++-6.dll libwinpthread-1.dll)
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${dll}
                    OUTPUT_VARIABLE found OUTPUT_STRIP_TRAILING_WHITESPACE)
    get_filename_component(found ${found} DIRECTORY)
    get_filename_component(found ${found} REALPATH)
    list(APPEND tarvelis_runtime_dirs "Z:${found}")
  endforeach()
  string(APPEND tarvelis_wine_env
         "export WINEPATH='Z:${TARVELIS_WINDOWS_PREFIX}/bin;${tarvelis_runtime_dirs}'\n")
endif()
file(WRITE ${CMAKE_BINARY_DIR}/wine-run "#!/bin/sh\n${tarvelis_wine_env}exec '${TARVELIS_WINE}' \"$@\"\n")
file(CHMOD ${CMAKE_BINARY_DIR}/wine-run PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ
     GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_BINARY_DIR}/wine-run)
# Tests are listed when ctest runs, not while building: the build needs no Wine.
set(CMAKE_GTEST_DISCOVER_TESTS_DISCOVERY_MODE PRE_TEST)

# Wine shows the build machine's root as drive Z:; paths of the build tree that
# the tests are given start with it, so they hold whatever the current drive.
set(TARVELIS_HOST_ROOT "Z:")
