# Shared part of the mingw-w64 toolchain files: the posix-threads flavour of
# the compilers for HLVN_TRIPLE, and target libraries and headers only from
# that triple's root.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_C_COMPILER ${HLVN_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${HLVN_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${HLVN_TRIPLE}-windres)
set(CMAKE_FIND_ROOT_PATH /usr/${HLVN_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
