# What the Debian package and software centres are told about Varnello, and how `cpack -G DEB`
# builds the package from the install rules.

set(VARNELLO_HOMEPAGE "https://github.com/varnello/varnello" CACHE STRING
    "The project's home page, named in the package and the AppStream metadata")
set(VARNELLO_SCREENSHOTS_URL "https://raw.githubusercontent.com/varnello/varnello/main/docs"
    CACHE STRING "Where software centres fetch the screenshots of docs/ from")
set(VARNELLO_MAINTAINER "Varnello developers <varnello@users.noreply.github.com>" CACHE STRING
    "The package's maintainer, name and address")

# AppStream: the version and date come from the project.
configure_file(${PROJECT_SOURCE_DIR}/res/io.github.varnello.Varnello.metainfo.xml.in
               ${PROJECT_BINARY_DIR}/io.github.varnello.Varnello.metainfo.xml @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/io.github.varnello.Varnello.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# Debian wants the copyright and a compressed changelog beside every package's documents.
set(doc_dir ${CMAKE_INSTALL_DATADIR}/doc/varnello)
install(FILES ${PROJECT_SOURCE_DIR}/res/copyright DESTINATION ${doc_dir})
add_custom_command(
  OUTPUT ${PROJECT_BINARY_DIR}/changelog.gz
  COMMAND gzip -9 -n -c ${PROJECT_SOURCE_DIR}/res/changelog > ${PROJECT_BINARY_DIR}/changelog.gz
  DEPENDS ${PROJECT_SOURCE_DIR}/res/changelog)
add_custom_target(varnello_changelog ALL DEPENDS ${PROJECT_BINARY_DIR}/changelog.gz)
install(FILES ${PROJECT_BINARY_DIR}/changelog.gz DESTINATION ${doc_dir})

set(CPACK_PACKAGE_NAME varnello)
set(CPACK_PACKAGE_VENDOR "Varnello developers")
set(CPACK_PACKAGE_CONTACT "${VARNELLO_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "read-only viewer for Commodore disk images")
set(CPACK_PACKAGE_DESCRIPTION
    "Varnello shows the header and directory of Commodore disk images (D64,\n"
    "D71, D81, D80, D82, G64, G71), tape images, file containers and the\n"
    "archives they come in, and any file as a BASIC listing, a 6502\n"
    "disassembly, a hex dump, PETSCII or screen-code text or a picture.\n"
    "Nothing is ever written back to an image. The package holds the desktop\n"
    "program, the command-line tool varnello-cli and a thumbnailer for file\n"
    "managers.")
string(REPLACE ";" "" CPACK_PACKAGE_DESCRIPTION "${CPACK_PACKAGE_DESCRIPTION}")
set(CPACK_PACKAGE_HOMEPAGE_URL "${VARNELLO_HOMEPAGE}")
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)  # varnello_VERSION_ARCH.deb
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Loaded at run time, so dpkg-shlibdeps cannot see them: the character cells' fonts and the
# SVG plugin that draws the window's icon.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-unifont, libqt6svg6")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "shared-mime-info, desktop-file-utils")
# The tests and the fuzz targets install nothing; only the programs and their files go in.
include(CPack)
