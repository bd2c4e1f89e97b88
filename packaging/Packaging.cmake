# Where `cmake --install build --prefix P` puts Karvelo, and the Debian
# package that `cmake --build build --target package` makes of the same files:
#
#   P/lib/karvelo/karvelo             the program, with readme.txt beside it
#   P/bin/karvelo                     relative symbolic link to the program
#   P/bin/karvelo-cli                 when that program is part of the build
#   P/share/applications/<id>.desktop
#   P/share/metainfo/<id>.metainfo.xml
#   P/share/icons/hicolor/<n>x<n>/apps/<id>.png, .../scalable/apps/<id>.svg
#   P/share/man/man1/*.1.gz, P/share/man/de/man1/*.1.gz
#   P/share/doc/karvelo/              LICENSE, readme.txt, copyright, changelog.gz
#
# <id> is KARVELO_APP_ID. Included last by the top-level CMakeLists, so that
# every program target already exists here.
#
# Elsewhere (Windows) the programs, the read-me and the licence go side by
# side into P/bin, and there is no package.
include(GNUInstallDirs)

if(NOT UNIX OR APPLE)
  install(TARGETS karvelo RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  if(TARGET karvelo-cli)
    install(TARGETS karvelo-cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  endif()
  install(FILES ${PROJECT_BINARY_DIR}/readme.txt ${PROJECT_SOURCE_DIR}/LICENSE
          DESTINATION ${CMAKE_INSTALL_BINDIR})
  return()
endif()

set(KARVELO_PACKAGING_DIR ${CMAKE_CURRENT_LIST_DIR})
set(KARVELO_STAGE_DIR ${PROJECT_BINARY_DIR}/packaging)
# Where the screenshots named in the AppStream metadata are served from: the
# repository's files, as a web address.
set(KARVELO_REPOSITORY_FILES_URL "${KARVELO_MAKER_URL}source/karvelo/raw/main"
    CACHE STRING "Web address of the repository's files (for the screenshots in the metadata)")

# The program and its read-me share a private folder, since the About window
# opens the read-me beside the program; bin/ holds a link to it.
set(KARVELO_PROGRAM_DIR lib/karvelo)
install(TARGETS karvelo RUNTIME DESTINATION ${KARVELO_PROGRAM_DIR})
install(FILES ${PROJECT_BINARY_DIR}/readme.txt DESTINATION ${KARVELO_PROGRAM_DIR})
file(RELATIVE_PATH KARVELO_LINK_TARGET
     /prefix/${CMAKE_INSTALL_BINDIR} /prefix/${KARVELO_PROGRAM_DIR}/karvelo)
file(MAKE_DIRECTORY ${KARVELO_STAGE_DIR}/bin)
file(CREATE_LINK ${KARVELO_LINK_TARGET} ${KARVELO_STAGE_DIR}/bin/karvelo SYMBOLIC)
install(FILES ${KARVELO_STAGE_DIR}/bin/karvelo DESTINATION ${CMAKE_INSTALL_BINDIR})

set(KARVELO_PROGRAMS karvelo)
if(TARGET karvelo-cli)
  install(TARGETS karvelo-cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  list(APPEND KARVELO_PROGRAMS karvelo-cli)
endif()

# Menu entry and AppStream metadata, which names every installed program.
set(KARVELO_METAINFO_BINARIES "")
foreach(program IN LISTS KARVELO_PROGRAMS)
  string(APPEND KARVELO_METAINFO_BINARIES "\n    <binary>${program}</binary>")
endforeach()
configure_file(${KARVELO_PACKAGING_DIR}/karvelo.desktop.in
               ${KARVELO_STAGE_DIR}/${KARVELO_APP_ID}.desktop @ONLY)
configure_file(${KARVELO_PACKAGING_DIR}/karvelo.metainfo.xml.in
               ${KARVELO_STAGE_DIR}/${KARVELO_APP_ID}.metainfo.xml @ONLY)
install(FILES ${KARVELO_STAGE_DIR}/${KARVELO_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/applications)
install(FILES ${KARVELO_STAGE_DIR}/${KARVELO_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/metainfo)

# The icon, as tools/draw-pictures drew it into resources/icons/.
foreach(size 16 24 32 48 64 128 256)
  install(FILES ${PROJECT_SOURCE_DIR}/resources/icons/karvelo-${size}.png
          DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/icons/hicolor/${size}x${size}/apps
          RENAME ${KARVELO_APP_ID}.png)
endforeach()
install(FILES ${PROJECT_SOURCE_DIR}/resources/icons/karvelo.svg
        DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/icons/hicolor/scalable/apps
        RENAME ${KARVELO_APP_ID}.svg)

# Manual pages, English and German, from the troff sources in man/, with the
# version and the date filled in and compressed without a time stamp.
find_program(KARVELO_GZIP gzip REQUIRED)
set(KARVELO_MAN_PAGES "")
foreach(program IN LISTS KARVELO_PROGRAMS)
  foreach(lang en de)
    if(lang STREQUAL "en")
      set(source ${KARVELO_PACKAGING_DIR}/man/${program}.1.in)
      set(dir ${CMAKE_INSTALL_MANDIR}/man1)
    else()
      set(source ${KARVELO_PACKAGING_DIR}/man/${program}.${lang}.1.in)
      set(dir ${CMAKE_INSTALL_MANDIR}/${lang}/man1)
    endif()
    set(page ${KARVELO_STAGE_DIR}/man/${lang}/${program}.1)
    configure_file(${source} ${page} @ONLY)
    add_custom_command(OUTPUT ${page}.gz
      COMMAND ${KARVELO_GZIP} -9nkf ${page}
      DEPENDS ${page}
      VERBATIM)
    list(APPEND KARVELO_MAN_PAGES ${page}.gz)
    install(FILES ${page}.gz DESTINATION ${dir})
  endforeach()
endforeach()

# Licence and read-me; for Debian also the copyright file and the changelog,
# whose date line wants the release day in RFC 2822 form.
execute_process(COMMAND date -u -R -d "${KARVELO_RELEASE_DATE} 12:00"
                OUTPUT_VARIABLE KARVELO_RELEASE_DATE_RFC2822
                OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
set(changelog ${KARVELO_STAGE_DIR}/doc/changelog)
configure_file(${KARVELO_PACKAGING_DIR}/changelog.in ${changelog} @ONLY)
add_custom_command(OUTPUT ${changelog}.gz
  COMMAND ${KARVELO_GZIP} -9nkf ${changelog}
  DEPENDS ${changelog}
  VERBATIM)
add_custom_target(karvelo_docs ALL DEPENDS ${KARVELO_MAN_PAGES} ${changelog}.gz)
set(KARVELO_DOC_DIR ${CMAKE_INSTALL_DATAROOTDIR}/doc/karvelo)
install(FILES
          ${PROJECT_SOURCE_DIR}/LICENSE
          ${PROJECT_BINARY_DIR}/readme.txt
          ${KARVELO_PACKAGING_DIR}/copyright
          ${changelog}.gz
        DESTINATION ${KARVELO_DOC_DIR})

# The Debian package: karvelo_<version>_<arch>.deb, installed below /usr,
# its library dependencies found by dpkg-shlibdeps.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME karvelo)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Lena Karvel")
set(CPACK_PACKAGE_CONTACT "Lena Karvel <karvelo@example.org>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SECTION web)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${KARVELO_MAKER_URL})
# German texts in Qt's own dialogs; xdg-open for the read-me and the web site.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n, xdg-utils")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "clean legacy HTML files in place")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION [[Karvelo is a small desktop program that cleans old HTML files where they
are: it removes FONT tags and ALIGN attributes, and removes or inserts the
stylesheet link, optionally after making a backup copy of every file.
A file's new content is written beside it and replaces the original only
once it is complete, so no run loses or truncates a file.
The user interface is German.]])
include(CPack)
