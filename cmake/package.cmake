# The installed program and its Debian package (CPack):
#   /usr/bin/tarvelis                       the program
#   /usr/lib/tarvelis/make-workdir          the working folder's writer
#   /usr/share/tarvelis/data/{tables,demo}  the supplied tables as text
#   /usr/share/tarvelis/supplied/           the built pictures, manual and report definitions
#   the desktop entry, the icon (hicolor), the manual page, copyright and changelog.
# scripts/package builds it; `cpack` in a build folder makes tarvelis_<version>_amd64.deb.

# `cpack` installs what is built, without building every test first.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)

set(package_dir ${CMAKE_SOURCE_DIR}/data/package)

install(TARGETS tarvelis RUNTIME DESTINATION bin)
install(TARGETS make-workdir RUNTIME DESTINATION lib/tarvelis)
install(DIRECTORY ${CMAKE_SOURCE_DIR}/data/tables ${CMAKE_SOURCE_DIR}/data/demo DESTINATION share/tarvelis/data
        FILES_MATCHING PATTERN "*.table")
install(DIRECTORY ${CMAKE_BINARY_DIR}/supplied/ DESTINATION share/tarvelis/supplied)
if(WIN32)
  return()  # the Windows folder is completed by windeployqt (README)
endif()

set(package_build ${CMAKE_BINARY_DIR}/package-files)
find_program(GZIP gzip REQUIRED)
add_custom_command(
  OUTPUT ${package_build}/tarvelis.1.gz ${package_build}/changelog.gz
  COMMAND ${CMAKE_COMMAND} -E make_directory ${package_build}
  COMMAND ${GZIP} -9nc ${package_dir}/tarvelis.1 > ${package_build}/tarvelis.1.gz
  COMMAND ${GZIP} -9nc ${package_dir}/changelog > ${package_build}/changelog.gz
  DEPENDS ${package_dir}/tarvelis.1 ${package_dir}/changelog
  VERBATIM
)
add_custom_target(package_files ALL DEPENDS ${package_build}/tarvelis.1.gz ${package_build}/changelog.gz)

install(FILES ${package_dir}/tarvelis.desktop DESTINATION share/applications)
install(FILES ${CMAKE_SOURCE_DIR}/data/pictures/cadre.svg DESTINATION share/icons/hicolor/scalable/apps
        RENAME tarvelis.svg)
install(FILES ${package_build}/tarvelis.1.gz DESTINATION share/man/man1)
install(FILES ${package_dir}/copyright ${package_build}/changelog.gz DESTINATION share/doc/tarvelis)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tarvelis)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_CONTACT "Tarvelis developers <tarvelis@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "register of the teaching staff of a school inspectorate")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Tarvelis keeps the register of the teaching staff of the schools of a county
school inspectorate: the schools of the local network, every teacher with
personal, employment and qualification data, the subjects and weekly hours
each teacher teaches, printed lists and record sheets, and the file set that
schools send to the inspectorate. The interface is in Romanian.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# What the libraries' dependencies do not bring: Qt's platform plugins, the
# fonts the windows are laid out with, the desktop's open command.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, fonts-liberation, xdg-utils")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
