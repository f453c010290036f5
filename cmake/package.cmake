# SPDX-License-Identifier: MIT
# The manual page, and the Debian package: `cpack -G DEB` in the build folder makes
# datum_<version>_<arch>.deb with the program, its menu entry, icons, AppStream
# metainfo, manual page, copyright and changelog. Its library dependencies are
# computed by dpkg-shlibdeps. The files only the package needs are in packaging/.
include(GNUInstallDirs)

# Compressed as Debian wants them (gzip -9n: no name or time stamp inside), for
# `cmake --install` and the package alike; man reads them either way.
find_program(DATUM_GZIP gzip REQUIRED)
set(datum_gzipped)
foreach(source docs/datum.1 packaging/changelog)
  get_filename_component(name ${source} NAME)
  add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/${name}.gz
    COMMAND ${DATUM_GZIP} -9n -c ${CMAKE_SOURCE_DIR}/${source} > ${CMAKE_BINARY_DIR}/${name}.gz
    DEPENDS ${CMAKE_SOURCE_DIR}/${source}
    VERBATIM)
  list(APPEND datum_gzipped ${CMAKE_BINARY_DIR}/${name}.gz)
endforeach()
add_custom_target(datum_package_files ALL DEPENDS ${datum_gzipped})

install(FILES ${CMAKE_BINARY_DIR}/datum.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES packaging/copyright ${CMAKE_BINARY_DIR}/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DOCDIR})
# AppStream 1.0 (Debian 13) warns that the metainfo names no homepage, and
# lintian passes that on as a failed validation. The project has no homepage to
# give (as it has no mail domain): where appstreamcli knows that tag, the
# package says so to lintian. tests/package/ still validates the metainfo with
# only that one tag lowered.
set(datum_lintian_overrides ${CMAKE_BINARY_DIR}/lintian-overrides)
file(READ ${CMAKE_SOURCE_DIR}/packaging/lintian-overrides datum_overrides)
find_program(DATUM_APPSTREAMCLI appstreamcli)
if(DATUM_APPSTREAMCLI)
  execute_process(COMMAND ${DATUM_APPSTREAMCLI} validate --no-net
                          --override=url-homepage-missing=pedantic
                          ${CMAKE_SOURCE_DIR}/resources/nl.datum.datum.metainfo.xml
                  RESULT_VARIABLE datum_homepage_tag_known OUTPUT_QUIET ERROR_QUIET)
  if(datum_homepage_tag_known EQUAL 0)
    string(APPEND datum_overrides
           "# AppStream 1.0: the metainfo names no homepage, since the project has none.\n"
           "datum: appstream-metadata-validation-failed *\n")
  endif()
endif()
file(CONFIGURE OUTPUT ${datum_lintian_overrides} CONTENT "${datum_overrides}" @ONLY)
install(FILES ${datum_lintian_overrides}
        DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME datum)

# A stripped program, as dh_strip leaves it: without the compilers' notes either.
# CPACK_STRIP_FILES runs the install with CMAKE_INSTALL_DO_STRIP set.
if(CMAKE_STRIP)
  install(CODE "
    if(CMAKE_INSTALL_DO_STRIP)
      execute_process(COMMAND \"${CMAKE_STRIP}\" --remove-section=.comment --remove-section=.note
        --strip-unneeded \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/$<TARGET_FILE_NAME:datum>\"
        COMMAND_ERROR_IS_FATAL ANY)
    endif()")
endif()

set(CPACK_PACKAGE_NAME datum)
# All four parts, as the program and its metainfo give it; packaging/changelog
# names the same version.
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The datum developers")
# The project has no mail domain: packaging/lintian-overrides says so.
set(CPACK_PACKAGE_CONTACT "The datum developers <datum@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "Demonstration of a classic date and time properties dialog")
set(CPACK_PACKAGE_DESCRIPTION [[
Datum shows a Dutch demonstration mock-up of a classic desktop's date and
time properties dialog: one window with a month calendar, the time of day
with a clock face, a world map with time zones and a page that imitates
time synchronisation over the internet.

It is a demonstration only: it changes no setting, never sets the clock,
contacts no server and reads or writes no file.]])
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The dialog's face is Liberation Sans; Wayland sessions need Qt's Wayland plugin.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland")
include(CPack)
