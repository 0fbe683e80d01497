# What `cmake --install` puts in place and what `cpack -G DEB` packs: the executable, the content
# under share/cardsmith/ (the executable finds it from its own folder), the desktop entry, the
# icons and the AppStream metadata. Fonts come from Debian's font packages, which the package
# depends on.
set(CS_APP_ID "org.cardsmith.Cardsmith")
set(packaging ${CMAKE_SOURCE_DIR}/packaging)

install(TARGETS cardsmith RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The art's sources are the scripts that drew it: the game reads only what they made.
install(DIRECTORY ${CS_CONTENT_DIR}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/cardsmith/content
        PATTERN "art/source" EXCLUDE PATTERN "README.md" EXCLUDE)
install(FILES ${packaging}/${CS_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
configure_file(${packaging}/${CS_APP_ID}.metainfo.xml ${CMAKE_BINARY_DIR}/${CS_APP_ID}.metainfo.xml @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/${CS_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(DIRECTORY ${packaging}/icons/hicolor DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)

set(CPACK_PACKAGE_NAME cardsmith)
set(CPACK_PACKAGE_VENDOR "Cardsmith")
set(CPACK_PACKAGE_CONTACT "Cardsmith developers <cardsmith@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Card game: collect parts, make cards, sell and trade them")
set(CPACK_PACKAGE_DESCRIPTION
    "A single-player card game. Collect card parts from packs, make cards whose skills come from "
    "their monster, sell them, exchange parts by recipe and trade cards against a computer opponent.")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES OFF)  # the debug package takes the debug information out instead
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Not linked, but read or loaded at run time: the fonts, and OpenGL's driver (libepoxy opens it).
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core, fonts-noto-color-emoji, libgl1, libegl1")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libgl1-mesa-dri")
# The debug information goes into cardsmith-dbgsym (/usr/lib/debug/.build-id/...), which the
# crash report reads when it is installed; the game's package keeps the dynamic symbols only.
set(CPACK_DEBIAN_DEBUGINFO_PACKAGE ON)
include(CPack)
