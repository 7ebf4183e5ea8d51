# Cross-building the Windows program with Debian's mingw-w64 (posix threads):
#   cmake -S . -B build-mingw -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake
# The program is linked fully static, so mipa.exe needs no DLL beside it.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(MIPA_MINGW_PREFIX x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${MIPA_MINGW_PREFIX}-gcc-posix)
set(CMAKE_CXX_COMPILER ${MIPA_MINGW_PREFIX}-g++-posix)
set(CMAKE_RC_COMPILER ${MIPA_MINGW_PREFIX}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${MIPA_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)   # iconv, wine: tools of the build machine
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
