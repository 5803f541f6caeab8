# The MinGW C++ run-time DLLs sit beside every program, so the launcher and
# the browser module share one run-time heap and one std::string layout. GCC's
# own DLL is named after the target's exception handling: SEH on x86_64,
# DWARF-2 on i686. They are copied without their debug sections, which would
# otherwise be part of the loaded image and most of libstdc++'s size, and with
# page-aligned sections in the file like every image of the build: Wine reads
# an image whose sections are not page-aligned in the file into private memory.
if(CMAKE_SIZEOF_VOID_P EQUAL 8)
    set(gcc_dll libgcc_s_seh-1.dll)
else()
    set(gcc_dll libgcc_s_dw2-1.dll)
endif()
foreach(dll libstdc++-6.dll ${gcc_dll} libwinpthread-1.dll)
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${dll}
        OUTPUT_VARIABLE dll_path OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(NOT EXISTS ${dll_path})
        message(FATAL_ERROR "${dll} not found for ${CMAKE_CXX_COMPILER}")
    endif()
    file(MAKE_DIRECTORY ${CMAKE_RUNTIME_OUTPUT_DIRECTORY})
    execute_process(COMMAND ${CMAKE_OBJCOPY} --strip-debug --file-alignment 0x1000
        ${dll_path} ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/${dll} RESULT_VARIABLE copy_result)
    if(NOT copy_result EQUAL 0)
        message(FATAL_ERROR "cannot copy ${dll} without its debug sections")
    endif()
endforeach()
