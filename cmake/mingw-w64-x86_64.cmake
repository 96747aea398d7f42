# Cross-compiling Korvella for 64-bit Windows on Debian with MinGW-w64 (the posix thread model,
# for std::thread and the rest of C++20's library).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(KORVELLA_MINGW_TRIPLE x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${KORVELLA_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${KORVELLA_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${KORVELLA_MINGW_TRIPLE}-windres)

# Libraries and headers from the cross root only; programs (Python, wine) from the host.
set(CMAKE_FIND_ROOT_PATH /usr/${KORVELLA_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Built programs (the tests) run under wine.
find_program(KORVELLA_WINE NAMES wine wine64)
if(KORVELLA_WINE)
    set(CMAKE_CROSSCOMPILING_EMULATOR ${KORVELLA_WINE})
endif()
