# CEF 109 as a third-party dependency: its headers and the static wrapper
# library libcef_dll_wrapper, built unmodified from a CEF distribution tree.
# Clients reach libcef.dll only through CEF's C API.

set(default_cef_root "")
if(EXISTS ${CMAKE_SOURCE_DIR}/../shared/cef/include/cef_version.h)
    get_filename_component(default_cef_root ${CMAKE_SOURCE_DIR}/../shared/cef ABSOLUTE)
endif()
set(CEF_ROOT "${default_cef_root}" CACHE PATH
    "CEF 109.1.18 distribution (include/, libcef_dll/, cef_paths.gypi, cef_paths2.gypi)")
if(NOT EXISTS ${CEF_ROOT}/include/cef_version.h OR NOT EXISTS ${CEF_ROOT}/cef_paths2.gypi)
    message(FATAL_ERROR "CEF_ROOT (${CEF_ROOT}) is not a CEF distribution tree")
endif()

option(HLVN_CEF_STANDIN "Build the libcef.dll stand-in over headless Chromium; OFF links the distribution's Release/libcef.lib" ON)
# CEF's debug checks (DCHECK, among them CEF_REQUIRE_*_THREAD) end the process
# when they fail. The tests keep them; a build to ship with the real CEF
# leaves them out, as CEF's own Release wrapper does.
set(default_cef_checks OFF)
if(HLVN_CEF_STANDIN)
    set(default_cef_checks ON)
endif()
option(HLVN_CEF_CHECKS "Keep CEF's debug checks fatal (DCHECK_ALWAYS_ON) in the wrapper and its clients" ${default_cef_checks})

# The .cc files of the named source lists of the distribution's gypi files.
function(cef_sources out_var)
    execute_process(
        COMMAND python3 ${CMAKE_SOURCE_DIR}/cmake/cef_sources.py ${CEF_ROOT} ${ARGN}
        OUTPUT_VARIABLE files RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "Cannot read the source lists ${ARGN} of ${CEF_ROOT}")
    endif()
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
        ${CEF_ROOT}/cef_paths.gypi ${CEF_ROOT}/cef_paths2.gypi)
    set(${out_var} "${files}" PARENT_SCOPE)
endfunction()

# Flags every translation unit that includes CEF's headers needs: mingw's
# headers do not bring strlen in through <string> as MSVC's do.
add_library(cef_headers INTERFACE)
target_include_directories(cef_headers SYSTEM INTERFACE ${CEF_ROOT})
target_compile_options(cef_headers INTERFACE $<$<COMPILE_LANGUAGE:CXX>:-include cstring>)

# A target made of CEF's own translation files only: third-party code, whose
# warnings are not ours, compiled in unity batches (each batch one compiler
# run over many files that include the same headers). The files are thin
# glue between CEF's C API and its C++ classes, without loops or arithmetic
# to speak of, so they are built at -O1, which compiles them much faster than
# -O2 (README).
function(cef_third_party_target target)
    hlvn_unharden(${target})
    target_compile_options(${target} PRIVATE -w -O1)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 24)
endfunction()

cef_sources(wrapper_sources autogen_client_side libcef_dll_wrapper_sources_base
    libcef_dll_wrapper_sources_common)
add_library(libcef_dll_wrapper STATIC ${wrapper_sources})
cef_third_party_target(libcef_dll_wrapper)
target_compile_definitions(libcef_dll_wrapper PRIVATE WRAPPING_CEF_SHARED)
if(HLVN_CEF_CHECKS)
    target_compile_definitions(libcef_dll_wrapper PUBLIC DCHECK_ALWAYS_ON)
endif()
target_link_libraries(libcef_dll_wrapper PUBLIC cef_headers)

if(NOT HLVN_CEF_STANDIN)
    add_library(libcef SHARED IMPORTED GLOBAL)
    set_target_properties(libcef PROPERTIES
        IMPORTED_IMPLIB ${CEF_ROOT}/Release/libcef.lib
        IMPORTED_LOCATION ${CEF_ROOT}/Release/libcef.dll)
endif()

# What a CEF client links: the wrapper, and libcef.dll through its C API.
add_library(hlvn_cef INTERFACE)
add_library(hlvn::cef ALIAS hlvn_cef)
target_link_libraries(hlvn_cef INTERFACE libcef_dll_wrapper libcef)
