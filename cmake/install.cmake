# What `cmake --install` puts in place, and the Debian package CPack makes
# of it (`cpack -G DEB` in the build folder).
include(GNUInstallDirs)

# The program's icon for the icon theme: the scalable picture, and PNGs the
# window's own drawing code renders at the sizes desktops look for first.
add_executable(write_icon desktop/write_icon.cpp)
target_link_libraries(write_icon PRIVATE qor16_app)
set(QOR_ICON_SIZES 48 128)
set(QOR_ICON_PNGS)
foreach(size ${QOR_ICON_SIZES})
    set(png ${CMAKE_BINARY_DIR}/icons/${size}/qor16.png)
    add_custom_command(OUTPUT ${png}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/icons/${size}
        COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=0
                $<TARGET_FILE:write_icon> ${size} ${png}
        DEPENDS write_icon
        COMMENT "Drawing the ${size}-pixel icon")
    list(APPEND QOR_ICON_PNGS ${png})
    install(FILES ${png} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
add_custom_target(icons ALL DEPENDS ${QOR_ICON_PNGS})

install(TARGETS qor16 qor-print RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES desktop/qor16.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
# Manual pages and the changelog compressed as Debian wants them: -n keeps
# no name or time in the file, so a rebuild gives the same bytes.
set(QOR_MAN_PAGES)
foreach(page qor16.1 qor-print.1)
    set(gz ${CMAKE_BINARY_DIR}/man/${page}.gz)
    add_custom_command(OUTPUT ${gz}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/man
        COMMAND gzip -9n -c ${CMAKE_SOURCE_DIR}/desktop/${page} > ${gz}
        DEPENDS ${CMAKE_SOURCE_DIR}/desktop/${page}
        COMMENT "Compressing the manual page ${page}")
    list(APPEND QOR_MAN_PAGES ${gz})
endforeach()
set(QOR_CHANGELOG ${CMAKE_BINARY_DIR}/changelog.Debian.gz)
add_custom_command(OUTPUT ${QOR_CHANGELOG}
    COMMAND gzip -9n -c ${CMAKE_SOURCE_DIR}/desktop/changelog.Debian > ${QOR_CHANGELOG}
    DEPENDS ${CMAKE_SOURCE_DIR}/desktop/changelog.Debian
    COMMENT "Compressing the changelog")
add_custom_target(package_docs ALL DEPENDS ${QOR_MAN_PAGES} ${QOR_CHANGELOG})
install(FILES ${QOR_MAN_PAGES} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${QOR_CHANGELOG} desktop/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})
# The help lives with the program's data, not under doc/, which systems may
# leave out: the desktop entry starts the window there, so a first start
# records that folder as the help directory.
set(QOR_HELP_DESTINATION ${CMAKE_INSTALL_DATADIR}/qor16)
install(FILES desktop/qor-16.html DESTINATION ${QOR_HELP_DESTINATION})
install(FILES README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})
# The project and form types of the desktop entry's MimeType line.
install(FILES desktop/qor16-mime.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages
    RENAME qor16.xml)
install(DIRECTORY examples DESTINATION ${CMAKE_INSTALL_DOCDIR})

# The desktop entry names absolute folders, known only when installing
# (`--prefix` may differ from the configured prefix).
install(CODE "
    set(QOR_BIN_DIR \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}\")
    set(QOR_HELP_DIR \"\${CMAKE_INSTALL_PREFIX}/${QOR_HELP_DESTINATION}\")
    configure_file(\"${CMAKE_SOURCE_DIR}/desktop/qor16.desktop.in\"
        \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATADIR}/applications/qor16.desktop\"
        @ONLY)
    message(STATUS \"Installing: \$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATADIR}/applications/qor16.desktop\")
")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME qor16)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
# The package's maintainer: set QOR_PACKAGE_MAINTAINER to whoever answers for it.
set(QOR_PACKAGE_MAINTAINER "qor16 developers <qor16@example.org>"
    CACHE STRING "the Maintainer field of the Debian package")
set(CPACK_PACKAGE_CONTACT "${QOR_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "prints the sources of Pascal projects for reading")
set(CPACK_PACKAGE_DESCRIPTION
    "A small desktop utility and its shell command qor-print that print the\n"
    "sources of Delphi projects on a printer or into a PDF: every page with a\n"
    "header and footer, reserved words bold, comments italic, procedure\n"
    "headings framed, lines numbered, unit summaries, form files and the\n"
    "field lists of the tables a form names.")
string(REPLACE ";" "" CPACK_PACKAGE_DESCRIPTION "${CPACK_PACKAGE_DESCRIPTION}")
set(CPACK_DEBIAN_PACKAGE_SECTION devel)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# Programs without their symbols: the package is for running, not debugging.
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# Libraries from the binaries themselves; the fonts the printed page is
# measured with, and Qt's platform plugins, on top.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation2, qt6-qpa-plugins")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
include(CPack)
