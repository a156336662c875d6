# Installs the build into a scratch DESTDIR under /usr, as a package would, and checks
# what lands there: the program, a desktop entry and metainfo that the freedesktop and
# AppStream validators accept, an icon of the right size in every hicolor folder, and the
# translations the program finds.
# Run by CTest: cmake -DBUILD_DIR=... -DSTAGE=... -DAPP_ID=... -DICON_SIZES=... -P CheckInstall.cmake
cmake_minimum_required(VERSION 3.21)

set(failures 0)
macro(fail message)
  message(SEND_ERROR "${message}")
  math(EXPR failures "${failures} + 1")
endmacro()

# Width and height of a PNG, from its IHDR chunk.
function(png_size path out)
  file(READ "${path}" head LIMIT 24 HEX)
  string(SUBSTRING "${head}" 0 16 signature)
  if(NOT signature STREQUAL "89504e470d0a1a0a")
    set(${out} "not-a-png" PARENT_SCOPE)
    return()
  endif()
  string(SUBSTRING "${head}" 32 8 w)
  string(SUBSTRING "${head}" 40 8 h)
  math(EXPR w "0x${w}")
  math(EXPR h "0x${h}")
  set(${out} "${w}x${h}" PARENT_SCOPE)
endfunction()

file(REMOVE_RECURSE "${STAGE}")
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env DESTDIR=${STAGE} ${CMAKE_COMMAND} --install "${BUILD_DIR}" --prefix /usr
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cmake --install failed (${rc}):\n${out}")
endif()

set(root "${STAGE}/usr")
set(binary "${root}/bin/tarvane_dump")
set(desktop "${root}/share/applications/${APP_ID}.desktop")
set(metainfo "${root}/share/metainfo/${APP_ID}.metainfo.xml")

# Nothing may land outside the prefix.
file(GLOB_RECURSE installed LIST_DIRECTORIES false RELATIVE "${STAGE}" "${STAGE}/*")
foreach(f IN LISTS installed)
  if(NOT f MATCHES "^usr/(bin|share)/")
    fail("installed outside /usr/bin and /usr/share: ${f}")
  endif()
endforeach()

if(NOT EXISTS "${binary}")
  fail("no program at ${binary}")
else()
  execute_process(COMMAND test -x "${binary}" RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    fail("${binary} is not executable")
  endif()
endif()

foreach(f IN ITEMS "${desktop}" "${metainfo}")
  if(NOT EXISTS "${f}")
    fail("missing ${f}")
  endif()
endforeach()

if(EXISTS "${desktop}")
  file(STRINGS "${desktop}" lines)
  # key=expected value, for the keys a launcher relies on; "Open with" hands the program the
  # chosen files, the first for the left side, the second for the right.
  foreach(expected IN ITEMS "Type=Application" "Name=Tarvane_dump" "Exec=tarvane_dump %F" "Icon=${APP_ID}")
    list(FIND lines "${expected}" at)
    if(at EQUAL -1)
      fail("${desktop} lacks the line ${expected}")
    endif()
  endforeach()
  list(FILTER lines INCLUDE REGEX "^Comment=.+")
  if(NOT lines)
    fail("${desktop} has no Comment")
  endif()

  execute_process(COMMAND desktop-file-validate "${desktop}" RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
  # It exits 0 on warnings and hints too: any word from it counts as a fault.
  if(NOT rc EQUAL 0 OR NOT out STREQUAL "")
    fail("desktop-file-validate (${rc}):\n${out}")
  endif()
endif()

if(EXISTS "${metainfo}")
  execute_process(COMMAND appstreamcli validate --no-net "${metainfo}"
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(NOT rc EQUAL 0)
    fail("appstreamcli validate (${rc}):\n${out}")
  endif()
  # The tree check also ties the metainfo to its desktop entry by the launchable id.
  execute_process(COMMAND appstreamcli validate-tree --no-net "${STAGE}"
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(NOT rc EQUAL 0)
    fail("appstreamcli validate-tree (${rc}):\n${out}")
  endif()
endif()

# The Russian translation where the installed program looks for it: its help speaks Russian
# under a Russian locale.
set(translation "${root}/share/tarvane_dump/translations/tarvane_dump_ru.qm")
if(NOT EXISTS "${translation}")
  fail("missing ${translation}")
elseif(EXISTS "${binary}")
  execute_process(COMMAND ${CMAKE_COMMAND} -E env LANG=ru_RU.UTF-8 LC_ALL= LC_MESSAGES= LANGUAGE= "${binary}" --help
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0 OR NOT out MATCHES "Показывает эту справку и завершает работу")
    fail("the installed program's --help under LANG=ru_RU.UTF-8 is not Russian (${rc}):\n${out}${err}")
  endif()
endif()

foreach(size IN LISTS ICON_SIZES)
  set(icon "${root}/share/icons/hicolor/${size}x${size}/apps/${APP_ID}.png")
  if(NOT EXISTS "${icon}")
    fail("missing icon ${icon}")
  else()
    png_size("${icon}" got)
    if(NOT got STREQUAL "${size}x${size}")
      fail("${icon} is ${got}, not ${size}x${size}")
    endif()
  endif()
endforeach()

if(failures GREATER 0)
  message(FATAL_ERROR "${failures} install check(s) failed")
endif()
message(STATUS "installed and validated: ${root}")
