# SPDX-License-Identifier: MIT
# What `cmake --install` puts where. The Debian package (debian/) installs the programs into
# games/ (-DCMAKE_INSTALL_BINDIR=games), where Debian keeps its games.
include(GNUInstallDirs)

set(KRELLIX_PACKAGING ${PROJECT_SOURCE_DIR}/packaging)

# The files that name the game, its version or its credits are made from their .in templates.
foreach(file krellix-vorn.desktop org.krellixvorn.KrellixVorn.metainfo.xml krellix-vorn.6
             krellix-vorn-script.6)
    configure_file(${KRELLIX_PACKAGING}/${file}.in ${KRELLIX_GENERATED}/${file} @ONLY)
endforeach()

install(TARGETS krellix-vorn krellix-vorn-script RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${KRELLIX_GENERATED}/krellix-vorn.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${KRELLIX_GENERATED}/org.krellixvorn.KrellixVorn.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(DIRECTORY ${KRELLIX_PACKAGING}/icons/hicolor
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons
        FILES_MATCHING PATTERN "*.png" PATTERN "*.svg")
install(FILES ${PROJECT_SOURCE_DIR}/debian/copyright
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/krellix-vorn)

# Manual pages are installed compressed, without a time stamp so the package is reproducible.
set(KRELLIX_MAN_PAGES)
foreach(page krellix-vorn.6 krellix-vorn-script.6)
    set(compressed ${CMAKE_CURRENT_BINARY_DIR}/${page}.gz)
    add_custom_command(OUTPUT ${compressed}
        COMMAND gzip -9 -n -c ${KRELLIX_GENERATED}/${page} > ${compressed}
        DEPENDS ${KRELLIX_GENERATED}/${page}
        VERBATIM)
    list(APPEND KRELLIX_MAN_PAGES ${compressed})
endforeach()
add_custom_target(man-page ALL DEPENDS ${KRELLIX_MAN_PAGES})
install(FILES ${KRELLIX_MAN_PAGES} DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
