# SPDX-License-Identifier: MIT
# What `cmake --install` puts where, and the Debian package `cpack` makes of it.
include(GNUInstallDirs)

set(KRELLIX_PACKAGING ${PROJECT_SOURCE_DIR}/packaging)

# The files that name the game, its version or its credits are made from their .in templates.
foreach(file krellix-vorn.desktop org.krellixvorn.KrellixVorn.metainfo.xml krellix-vorn.6)
    configure_file(${KRELLIX_PACKAGING}/${file}.in ${KRELLIX_GENERATED}/${file} @ONLY)
endforeach()

install(TARGETS krellix-vorn RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${KRELLIX_GENERATED}/krellix-vorn.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${KRELLIX_GENERATED}/org.krellixvorn.KrellixVorn.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(DIRECTORY ${KRELLIX_PACKAGING}/icons/hicolor
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons
        FILES_MATCHING PATTERN "*.png" PATTERN "*.svg")
install(FILES ${KRELLIX_PACKAGING}/copyright
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/krellix-vorn)

# Manual pages are installed compressed, without a time stamp so the package is reproducible.
set(KRELLIX_MAN_PAGE ${CMAKE_CURRENT_BINARY_DIR}/krellix-vorn.6.gz)
add_custom_command(OUTPUT ${KRELLIX_MAN_PAGE}
    COMMAND gzip -9 -n -c ${KRELLIX_GENERATED}/krellix-vorn.6 > ${KRELLIX_MAN_PAGE}
    DEPENDS ${KRELLIX_GENERATED}/krellix-vorn.6
    VERBATIM)
add_custom_target(man-page ALL DEPENDS ${KRELLIX_MAN_PAGE})
install(FILES ${KRELLIX_MAN_PAGE} DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ${KRELLIX_PROGRAM})
set(CPACK_PACKAGE_VENDOR "${KRELLIX_DEVELOPERS}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "ball-and-paddle arcade game")
set(CPACK_PACKAGE_DESCRIPTION
    "Keep the ball in play with your blocker and knock out the thirteen coloured blocks at the \
top of the playfield. Four difficulties, a Leisure and a Progressive mode, colours of your \
choice and a few hidden cheats.")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# The maintainer is whoever builds the package: `make package` passes it to cpack.
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Not linked, so the libraries cannot tell: the faces the game draws with and the bell's sound.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation, fonts-dejavu-core, sound-theme-freedesktop")
# The bell reaches a sound server through ALSA too; this backend only talks to it directly.
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "libcanberra-pulse")
# Qt's Wayland platform: without it the game is an X11 client, on a Wayland desktop too. The bell
# loads libcanberra when it first rings; without it the display's bell rings.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland, libcanberra0")
include(CPack)
