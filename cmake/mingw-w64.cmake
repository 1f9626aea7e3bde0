# Cross build for 64-bit Windows with the Debian mingw-w64 toolchain
# (g++-mingw-w64-x86-64-posix). Programs are linked statically so that they
# run without the toolchain's DLLs, under Wine as on Windows.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(ZENTAKU_MINGW_PREFIX x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${ZENTAKU_MINGW_PREFIX}-gcc-posix)
set(CMAKE_CXX_COMPILER ${ZENTAKU_MINGW_PREFIX}-g++-posix)
set(CMAKE_RC_COMPILER ${ZENTAKU_MINGW_PREFIX}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${ZENTAKU_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
