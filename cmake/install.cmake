# `cmake --install`: the program in the GNU installation directories,
# relocatable under any prefix and DESTDIR (the program finds the rest
# relative to its own folder, app/installdirs.h):
#   bin/orvan
#   LIBDIR/orvanta/liborvan_gui.so           the window library
#   share/orvanta/                           the default program directory
#   share/applications, share/mime/packages, share/icons/hicolor,
#   share/metainfo, share/man/man1, share/doc/orvanta
# The desktop files, icons and man page are those of resources/; the
# installer of the distribution folder registers the same files. The
# installer itself is not installed: a command named `install` on the
# PATH would hide the system's.
#
# `cpack -G DEB` in a Release build makes the Debian package from it.

set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
    WORLD_READ WORLD_EXECUTE)
install(TARGETS orvan RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(TARGETS orvan_gui LIBRARY DESTINATION ${ORVAN_INSTALL_LIBDIR})

# The program directory the generator made, by kind of file, so that every
# picture it draws (bitmaps and their SVG twins) goes with it.
install(DIRECTORY ${ORVAN_PROGRAM_DIR}/ DESTINATION ${ORVAN_INSTALL_DATADIR}
        FILES_MATCHING
        PATTERN "*.dat" PATTERN "*.bmp" PATTERN "*.svg" PATTERN "*.stp" PATTERN "*.ov1" PATTERN "*.html"
        PATTERN "icons" EXCLUDE)

set(ORVAN_RESOURCES ${CMAKE_SOURCE_DIR}/resources)
install(FILES ${ORVAN_RESOURCES}/desktop/orvanta.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${ORVAN_RESOURCES}/desktop/orvanta.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages)
install(FILES ${ORVAN_RESOURCES}/desktop/org.orvanta.orvanta.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# Icons: rendered from the SVGs of resources/icons by the generator.
set(ORVAN_HICOLOR ${CMAKE_INSTALL_DATADIR}/icons/hicolor)
foreach(size 48 64 128 256)
  install(FILES ${ORVAN_PROGRAM_DIR}/icons/orvanta-${size}.png
          DESTINATION ${ORVAN_HICOLOR}/${size}x${size}/apps RENAME orvanta.png)
  install(FILES ${ORVAN_PROGRAM_DIR}/icons/orvanta-diagram-${size}.png
          DESTINATION ${ORVAN_HICOLOR}/${size}x${size}/mimetypes RENAME application-x-orvanta-diagram.png)
endforeach()
install(FILES ${ORVAN_RESOURCES}/icons/orvanta.svg DESTINATION ${ORVAN_HICOLOR}/scalable/apps)
install(FILES ${ORVAN_RESOURCES}/icons/orvanta-diagram.svg DESTINATION ${ORVAN_HICOLOR}/scalable/mimetypes
        RENAME application-x-orvanta-diagram.svg)

# The man page and the changelog, compressed as Debian's policy asks (gzip
# -9n: the same bytes at every build).
set(ORVAN_MAN_PAGE ${CMAKE_BINARY_DIR}/orvan.1.gz)
set(ORVAN_CHANGELOG ${CMAKE_BINARY_DIR}/changelog.gz)
add_custom_command(
  OUTPUT ${ORVAN_MAN_PAGE} ${ORVAN_CHANGELOG}
  COMMAND sh -c "gzip -9n -c \"$0\" > \"$1\" && gzip -9n -c \"$2\" > \"$3\""
          ${ORVAN_RESOURCES}/man/orvan.1 ${ORVAN_MAN_PAGE} ${ORVAN_RESOURCES}/changelog ${ORVAN_CHANGELOG}
  DEPENDS ${ORVAN_RESOURCES}/man/orvan.1 ${ORVAN_RESOURCES}/changelog
  COMMENT "Compressing the man page and the changelog"
  VERBATIM)
add_custom_target(orvan_docs ALL DEPENDS ${ORVAN_MAN_PAGE} ${ORVAN_CHANGELOG})
install(FILES ${ORVAN_MAN_PAGE} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

# The licence as Debian's machine-readable copyright file.
file(READ ${CMAKE_SOURCE_DIR}/LICENSE ORVAN_LICENSE_TEXT)
string(REGEX REPLACE "^MIT License\n\nCopyright \\(c\\) [^\n]*\n\n" "" ORVAN_LICENSE_BODY "${ORVAN_LICENSE_TEXT}")
string(REGEX REPLACE "\n+$" "" ORVAN_LICENSE_BODY "${ORVAN_LICENSE_BODY}")
string(REPLACE "\n\n" "\n.\n" ORVAN_LICENSE_BODY "${ORVAN_LICENSE_BODY}")
string(REPLACE "\n" "\n " ORVAN_LICENSE_BODY " ${ORVAN_LICENSE_BODY}")
file(WRITE ${CMAKE_BINARY_DIR}/copyright
     "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n"
     "Upstream-Name: Orvanta\n"
     "\n"
     "Files: *\n"
     "Copyright: 2026 The Orvanta authors\n"
     "License: Expat\n"
     "${ORVAN_LICENSE_BODY}\n")
set(ORVAN_INSTALL_DOCDIR ${CMAKE_INSTALL_DATADIR}/doc/orvanta)
install(FILES ${CMAKE_BINARY_DIR}/copyright ${ORVAN_CHANGELOG} DESTINATION ${ORVAN_INSTALL_DOCDIR})

# Every installed file is made by the default build; `orvan_installables`
# builds just those (for a build that makes the package and nothing else).
add_custom_target(orvan_installables DEPENDS orvan orvan_gui orvan_docs)
if(TARGET orvan_data)
  add_dependencies(orvan_installables orvan_data)
endif()

# The Debian package: orvanta_VERSION_ARCH.deb, its dependencies computed
# from the binaries (dpkg-shlibdeps). The desktop, MIME and icon caches are
# refreshed by the triggers of desktop-file-utils, shared-mime-info and the
# icon theme on the folders the files go to; the package has no maintainer
# scripts.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME orvanta)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Orvanta authors")
set(CPACK_PACKAGE_CONTACT "The Orvanta authors <orvanta@orvanta.org>" CACHE STRING
    "The maintainer of the Debian package")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "diagram editor for flowcharts and block diagrams")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS fonts-dejavu-core)
# The extended description, below the summary line.
string(CONCAT CPACK_PACKAGE_DESCRIPTION
       "Orvanta is a classic diagram editor for flowcharts and block diagrams on\n"
       "one page: objects with a picture and text, connections routed\n"
       "automatically between them with arrow pictures at their ends, and frame\n"
       "shapes around areas of the page.\n"
       "\n"
       "Diagrams are saved as .ov1 files, printed at actual size and exported as\n"
       "bitmaps. The command orvan also dumps a diagram as JSON and exports it as\n"
       "BMP, PNG, SVG or PDF without a display.")
include(CPack)
