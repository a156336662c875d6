# Cross-builds for 64-bit Windows with Debian's mingw-w64 (g++-mingw-w64-x86-64-posix):
#   cmake -S . -B build-wine -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake -DTARVANE_CORE_ONLY=ON
# or, the whole program against a Qt for Windows (what scripts/build-windows builds):
#   cmake -S . -B build-windows -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake -DWIN_QT_PREFIX=<qt>
#     -DCMAKE_PREFIX_PATH=<qt> -DQT_HOST_PATH=/usr
# The POSIX thread model, as std::thread and friends need it. Without Qt, programs are
# linked statically, so that they run on Windows (or Wine) with no DLL of the compiler
# beside them; with Qt, which is built shared, they share its libstdc++-6.dll.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(TARVANE_MINGW_PREFIX x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${TARVANE_MINGW_PREFIX}-gcc-posix)
set(CMAKE_CXX_COMPILER ${TARVANE_MINGW_PREFIX}-g++-posix)
set(CMAKE_RC_COMPILER ${TARVANE_MINGW_PREFIX}-windres)

# Headers, libraries and packages of the target only; programs of the build machine.
set(CMAKE_FIND_ROOT_PATH /usr/${TARVANE_MINGW_PREFIX} ${WIN_QT_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The test programs CMake builds to look at the compiler see the same.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES WIN_QT_PREFIX)
if(NOT WIN_QT_PREFIX)
  set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
endif()

# ctest runs the tests under Wine when it is there (Debian's wine64).
find_program(TARVANE_WINE NAMES wine64 wine PATHS /usr/lib/wine NO_CMAKE_FIND_ROOT_PATH)
if(TARVANE_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${TARVANE_WINE})
endif()
