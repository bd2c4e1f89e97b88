# The Windows packages, made by the target `windows-package` of the Windows
# cross build (preset `windows`):
#
#   <build>/karvelo-<version>-windows-x64.zip   a folder karvelo-<version>/
#                                               with the programs, readme.txt
#                                               and LICENSE.txt
#   <build>/karvelo-<version>-setup.exe          the NSIS installer (per user)
#
# The programs are linked statically (cmake/mingw-w64-x86_64.cmake): no DLL
# goes beside them. The read-me and the licence get Windows line ends.
set(KARVELO_PACKAGE_NAME karvelo-${PROJECT_VERSION})
set(KARVELO_ZIP_FILE ${PROJECT_BINARY_DIR}/${KARVELO_PACKAGE_NAME}-windows-x64.zip)
set(KARVELO_SETUP_FILE ${PROJECT_BINARY_DIR}/${KARVELO_PACKAGE_NAME}-setup.exe)
set(stage ${PROJECT_BINARY_DIR}/windows-package)

configure_file(${PROJECT_SOURCE_DIR}/resources/readme.txt.in ${stage}/docs/readme.txt @ONLY
               NEWLINE_STYLE CRLF)
configure_file(${PROJECT_SOURCE_DIR}/LICENSE ${stage}/docs/LICENSE.txt COPYONLY)
file(READ ${stage}/docs/LICENSE.txt licence)
string(REPLACE "\n" "\r\n" licence "${licence}")
file(WRITE ${stage}/docs/LICENSE.txt "${licence}")
# The About window opens the read-me beside the program, in the build tree too.
configure_file(${PROJECT_SOURCE_DIR}/resources/readme.txt.in ${PROJECT_BINARY_DIR}/readme.txt
               @ONLY NEWLINE_STYLE CRLF)

# The programs of this build: the window when it is part of it.
set(programs karvelo-cli)
if(TARGET Karvelo)
  list(PREPEND programs Karvelo)
endif()

set(KARVELO_NSIS_FILES "")
set(KARVELO_NSIS_DELETES "")
set(KARVELO_NSIS_SHORTCUTS "")
set(KARVELO_NSIS_ICON_PROGRAM karvelo-cli.exe)
set(KARVELO_NSIS_WINDOW_DEFINE "")
set(copy_programs "")
foreach(program IN LISTS programs)
  string(APPEND KARVELO_NSIS_FILES "  File \"$<TARGET_FILE:${program}>\"\n")
  string(APPEND KARVELO_NSIS_DELETES "  Delete \"$INSTDIR\\${program}.exe\"\n")
  list(APPEND copy_programs $<TARGET_FILE:${program}>)
endforeach()
if(TARGET Karvelo)
  set(KARVELO_NSIS_ICON_PROGRAM Karvelo.exe)
  # Explorer's verb and the "Senden an" entry come with the window.
  set(KARVELO_NSIS_WINDOW_DEFINE "!define KARVELO_WINDOW")
  string(APPEND KARVELO_NSIS_SHORTCUTS
         "  CreateShortcut \"$SMPROGRAMS\\Karvelo\\Karvelo.lnk\" \"$INSTDIR\\Karvelo.exe\"\n")
endif()
foreach(doc readme.txt LICENSE.txt)
  string(APPEND KARVELO_NSIS_FILES "  File \"${stage}/docs/${doc}\"\n")
  string(APPEND KARVELO_NSIS_DELETES "  Delete \"$INSTDIR\\${doc}\"\n")
endforeach()
configure_file(${CMAKE_CURRENT_LIST_DIR}/karvelo.nsi.in ${stage}/karvelo.nsi.configured @ONLY)
file(GENERATE OUTPUT ${stage}/karvelo.nsi INPUT ${stage}/karvelo.nsi.configured)

find_program(KARVELO_MAKENSIS makensis)
set(zip_folder ${stage}/zip/${KARVELO_PACKAGE_NAME})
add_custom_command(
  OUTPUT ${KARVELO_ZIP_FILE}
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${stage}/zip
  COMMAND ${CMAKE_COMMAND} -E make_directory ${zip_folder}
  COMMAND ${CMAKE_COMMAND} -E copy ${copy_programs} ${stage}/docs/readme.txt
          ${stage}/docs/LICENSE.txt ${zip_folder}
  COMMAND ${CMAKE_COMMAND} -E chdir ${stage}/zip
          ${CMAKE_COMMAND} -E tar cf ${KARVELO_ZIP_FILE} --format=zip ${KARVELO_PACKAGE_NAME}
  DEPENDS ${programs} ${stage}/docs/readme.txt ${stage}/docs/LICENSE.txt
  COMMENT "Packing ${KARVELO_PACKAGE_NAME}-windows-x64.zip"
  VERBATIM)
add_custom_command(
  OUTPUT ${KARVELO_SETUP_FILE}
  COMMAND ${KARVELO_MAKENSIS} -V2 -INPUTCHARSET UTF8 ${stage}/karvelo.nsi
  DEPENDS ${programs} ${stage}/karvelo.nsi ${CMAKE_CURRENT_LIST_DIR}/karvelo.nsi.in
  COMMENT "Making ${KARVELO_PACKAGE_NAME}-setup.exe with NSIS"
  VERBATIM)
add_custom_target(windows-package ALL DEPENDS ${KARVELO_ZIP_FILE} ${KARVELO_SETUP_FILE})

# Under Wine: a silent install, a start of the installed programs, a silent
# uninstall that leaves nothing behind.
if(KARVELO_DEVELOPER_MODE AND KARVELO_WINE)
  configure_file(${CMAKE_CURRENT_LIST_DIR}/install-check.sh ${stage}/install-check.sh @ONLY)
  add_test(NAME windows_installer
           COMMAND env ${KARVELO_WINE_ENV}
                   bash ${stage}/install-check.sh ${KARVELO_WINE} ${KARVELO_SETUP_FILE})
  set_tests_properties(windows_installer PROPERTIES FIXTURES_REQUIRED wine_prefix TIMEOUT 300)
endif()
