# The mingw C++ runtime DLLs sit beside every program, so the launcher and the
# browser module share one runtime heap and one std::string layout. GCC's own
# DLL is named after the target's exception handling: SEH on x86_64, DWARF-2
# on i686.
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
    file(COPY ${dll_path} DESTINATION ${CMAKE_RUNTIME_OUTPUT_DIRECTORY})
endforeach()
