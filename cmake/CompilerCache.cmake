# Compiles through ccache when it is installed. Paths under the folder that
# holds this checkout and CEF (../shared/cef by default) are handed to the
# compiler relative to the build tree, so a clone in another folder of the
# same depth hits the entries of an earlier one. ccache keys each entry on the
# preprocessed source, the compiler and its options, so a changed header or
# flag is a miss, never a stale object.
find_program(HLVN_CCACHE ccache)
if(HLVN_CCACHE)
    get_filename_component(ccache_base_dir ${CMAKE_SOURCE_DIR} DIRECTORY)
    set(ccache_launcher env CCACHE_BASEDIR=${ccache_base_dir} CCACHE_NOHASHDIR=1 ${HLVN_CCACHE})
    set(CMAKE_C_COMPILER_LAUNCHER ${ccache_launcher})
    set(CMAKE_CXX_COMPILER_LAUNCHER ${ccache_launcher})
endif()
