# Cross build for 32-bit Windows with the posix-threads flavour of mingw-w64.
set(CMAKE_SYSTEM_PROCESSOR i686)
set(HLVN_TRIPLE i686-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64-posix.cmake)
