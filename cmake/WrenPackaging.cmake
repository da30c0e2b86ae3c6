# The Debian package: `cpack -G DEB` in a configured build (scripts/package.sh does it all).
set(WREN_PACKAGE_MAINTAINER "Wren developers <wren@localhost>"
    CACHE STRING "The Maintainer field of the Debian package")

install(FILES ${PROJECT_SOURCE_DIR}/cmake/debian/copyright
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/wren)

set(CPACK_PACKAGE_NAME wren)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Wren developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "word processor for rich text with its own spell checker")
set(CPACK_PACKAGE_DESCRIPTION
    "Wren edits one RTF or plain-text document at a time, with character and paragraph\n\
formatting, colours, pictures, find, print and links, and checks its spelling with its own\n\
spell checker and American and British English dictionaries. The command-line checker\n\
wrenspell runs the same spell checker over text files.")
set(CPACK_PACKAGE_CONTACT "${WREN_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${WREN_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION editors)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT) # wren_<version>_<arch>.deb
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
include(CPack)
