# SPDX-License-Identifier: MIT
# The Debian package: `cpack -G DEB` in the build folder makes datum_<version>_<arch>.deb
# with the program, its menu entry, icons and AppStream metainfo. Its library
# dependencies are computed by dpkg-shlibdeps.
include(GNUInstallDirs)
install(FILES ${CMAKE_SOURCE_DIR}/LICENSE ${CMAKE_SOURCE_DIR}/LICENSE.GSHHG
        DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(CPACK_PACKAGE_NAME datum)
# All four parts, as the program and its metainfo give it.
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The datum developers")
set(CPACK_PACKAGE_CONTACT "The datum developers <datum@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "Demonstration of a classic date and time properties dialog")
set(CPACK_PACKAGE_DESCRIPTION
    "Shows a Dutch demonstration mock-up of a classic desktop's date and time properties dialog. It changes nothing on the computer it runs on.")
set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The dialog's face is Liberation Sans; Wayland sessions need Qt's Wayland plugin.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland")
include(CPack)
