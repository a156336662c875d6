# The Windows folder of the program: everything it needs beside the executable, as
# tarvane_dump-<version>-win64/ in a zip (cpack -G ZIP) and as what the NSIS installer
# (installer.nsi, which scripts/build-windows runs on the installed folder) puts in place.
# Qt's deploy tool does not work for a cross build, so the copy rules are our own: the Qt
# DLLs and plugins are taken from the Qt targets, the compiler's runtime from the compiler.
# Qt finds plugins and translations in the executable's folder (its prefix when no qt.conf
# is there), and so does the program its own translations.

set(tarvane_win_dest .)
install(TARGETS tarvane_dump RUNTIME DESTINATION ${tarvane_win_dest})
if(TARGET tarvane_dump_console)
  install(PROGRAMS ${PROJECT_BINARY_DIR}/app/tarvane_dump.com DESTINATION ${tarvane_win_dest})
endif()

foreach(module Core Gui Widgets)
  install(FILES $<TARGET_FILE:Qt6::${module}> DESTINATION ${tarvane_win_dest})
endforeach()
# The platform, the native look, and JPEG for the About box's picture.
install(FILES $<TARGET_FILE:Qt6::QWindowsIntegrationPlugin> DESTINATION ${tarvane_win_dest}/platforms)
install(FILES $<TARGET_FILE:Qt6::QWindowsVistaStylePlugin> DESTINATION ${tarvane_win_dest}/styles)
install(FILES $<TARGET_FILE:Qt6::QJpegPlugin> DESTINATION ${tarvane_win_dest}/imageformats)

# Beside the program's translations (app/), Qt's own in the same languages, for the file
# dialog and the message boxes' buttons. Qt's .qm files are the same on every platform; a
# cross build takes the build machine's (Debian's qt6-translations-l10n).
set(tarvane_qt_translations)
if(QT_HOST_PATH)
  list(APPEND tarvane_qt_translations ${QT_HOST_PATH}/share/qt6/translations)
endif()
list(APPEND tarvane_qt_translations ${QT6_INSTALL_PREFIX}/${QT6_INSTALL_TRANSLATIONS})
file(GLOB tarvane_ts_files ${PROJECT_SOURCE_DIR}/app/translations/tarvane_dump_*.ts)
foreach(ts IN LISTS tarvane_ts_files)
  string(REGEX REPLACE ".*/tarvane_dump_(.*)\\.ts$" "\\1" language "${ts}")
  find_file(tarvane_qtbase_${language} qtbase_${language}.qm PATHS ${tarvane_qt_translations}
            NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
  if(tarvane_qtbase_${language})
    install(FILES ${tarvane_qtbase_${language}} DESTINATION ${tarvane_win_dest}/translations)
  endif()
endforeach()

set(tarvane_licenses ${tarvane_win_dest}/licenses)
if(MINGW)
  # The compiler's runtime: libstdc++ and libgcc (GCC's runtime library exception) and
  # winpthreads (mingw-w64), the one copy Qt and the program share.
  foreach(dll libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll)
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${dll}
                    OUTPUT_VARIABLE found OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(NOT IS_ABSOLUTE "${found}")
      find_file(found_${dll} ${dll} PATHS ${CMAKE_FIND_ROOT_PATH} PATH_SUFFIXES lib bin NO_DEFAULT_PATH)
      set(found ${found_${dll}})
    endif()
    if(NOT EXISTS "${found}")
      message(FATAL_ERROR "${dll} of the compiler not found")
    endif()
    # Stripped, as the program and Qt are: libstdc++ comes with 20 MB of symbols.
    execute_process(COMMAND ${CMAKE_STRIP} --strip-unneeded -o ${CMAKE_CURRENT_BINARY_DIR}/${dll} ${found}
                    COMMAND_ERROR_IS_FATAL ANY)
    install(FILES ${CMAKE_CURRENT_BINARY_DIR}/${dll} DESTINATION ${tarvane_win_dest})
  endforeach()
else()
  # MSVC's runtime DLLs (untried).
  set(CMAKE_INSTALL_SYSTEM_RUNTIME_DESTINATION ${tarvane_win_dest})
  include(InstallRequiredSystemLibraries)
endif()

# Licences and where the sources are. A cross build from Debian takes the copyright files
# of the Debian packages it used, which name every licence of their sources.
foreach(package libqt6core6 gcc-mingw-w64-base mingw-w64-common)
  if(EXISTS /usr/share/doc/${package}/copyright)
    install(FILES /usr/share/doc/${package}/copyright DESTINATION ${tarvane_licenses} RENAME ${package}.copyright.txt)
  endif()
endforeach()
foreach(text LGPL-3 GPL-3 GPL-2)
  if(EXISTS /usr/share/common-licenses/${text})
    install(FILES /usr/share/common-licenses/${text} DESTINATION ${tarvane_licenses} RENAME ${text}.txt)
  endif()
endforeach()
# Debian's source packages of the compiler's runtime, where the build machine has them.
set(tarvane_gcc_version "${CMAKE_CXX_COMPILER_VERSION}")
set(tarvane_gcc_source "gcc-mingw-w64")
set(tarvane_mingw_source "mingw-w64")
find_program(TARVANE_DPKG_QUERY dpkg-query NO_CMAKE_FIND_ROOT_PATH)
if(TARVANE_DPKG_QUERY)
  execute_process(COMMAND ${TARVANE_DPKG_QUERY} -W "-f=\${source:Package} \${source:Version}" gcc-mingw-w64-base
                  OUTPUT_VARIABLE tarvane_gcc_source OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  execute_process(COMMAND ${TARVANE_DPKG_QUERY} -W "-f=\${source:Package} \${source:Version}" mingw-w64-common
                  OUTPUT_VARIABLE tarvane_mingw_source OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
endif()
if(EXISTS ${QT6_INSTALL_PREFIX}/BUILT-FROM.txt)
  file(READ ${QT6_INSTALL_PREFIX}/BUILT-FROM.txt tarvane_qt_built_from)
else()
  set(tarvane_qt_built_from "Qt ${Qt6_VERSION}, from ${QT6_INSTALL_PREFIX}.\n")
endif()
configure_file(${CMAKE_CURRENT_SOURCE_DIR}/windows/SOURCES.txt.in ${CMAKE_CURRENT_BINARY_DIR}/SOURCES.txt @ONLY)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/SOURCES.txt DESTINATION ${tarvane_win_dest})
if(EXISTS ${PROJECT_SOURCE_DIR}/LICENSE)
  install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION ${tarvane_licenses} RENAME tarvane_dump.txt)
endif()

# The installer's script, with the version filled in; scripts/build-windows runs makensis on it.
configure_file(${CMAKE_CURRENT_SOURCE_DIR}/windows/installer.nsi.in ${PROJECT_BINARY_DIR}/installer.nsi @ONLY)

set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_FILE_NAME tarvane_dump-${PROJECT_VERSION}-win64)
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
set(CPACK_STRIP_FILES ON)
include(CPack)
