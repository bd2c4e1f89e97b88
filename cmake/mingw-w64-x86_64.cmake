# Cross build for 64-bit Windows with Debian's MinGW-w64 (package
# g++-mingw-w64-x86-64-posix): the posix thread model, so that std::thread
# and std::mutex exist. The C++ and GCC run-time libraries are linked in
# statically, so the executables need no DLLs beside them.
#   cmake --preset windows
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(KARVELO_MINGW_TRIPLET x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${KARVELO_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${KARVELO_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${KARVELO_MINGW_TRIPLET}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${KARVELO_MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")

# CTest runs the test programs under Debian's Wine (package wine64) with its
# own prefix inside the build folder (tests/CMakeLists.txt makes it once per
# run), without Wine's Mono and Gecko installers, and quiet. The windows'
# test needs an X display: `make test-windows` runs CTest on Xvfb.
# The environment is the tests' own, whatever the caller's: Wine takes the
# code page of Unix file names from the locale, and without a UTF-8 one no
# name outside ASCII can be made (C.UTF-8 is part of every Debian system).
# Every command that starts Wine for the tests takes KARVELO_WINE_ENV.
set(KARVELO_WINE /usr/lib/wine/wine64 CACHE FILEPATH "Wine loader that runs the test programs")
set(KARVELO_WINE_ENV
    WINEPREFIX=${CMAKE_BINARY_DIR}/wine WINEDEBUG=-all WINEDLLOVERRIDES=mscoree,mshtml=
    LANG=C.UTF-8 LC_ALL=C.UTF-8)
set(CMAKE_CROSSCOMPILING_EMULATOR env ${KARVELO_WINE_ENV} ${KARVELO_WINE})
