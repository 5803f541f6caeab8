# The functions that declare tests: GoogleTest programs and Linux-side
# drivers, each run under Wine in a lane of cmake/WineLanes.cmake. A 32-bit
# tree declares every test too, but runs only those named in
# HLVN_EMULATED_TESTS (tests/), under emulation: they get the label
# "emulated", which its test preset runs, and it builds only their programs.

# A test of a 32-bit tree that runs there (see above): labelled, and its
# program, if it is one, built.
function(hlvn_emulated_test name)
    if(CMAKE_SIZEOF_VOID_P EQUAL 4 AND name IN_LIST HLVN_EMULATED_TESTS)
        set_property(TEST ${name} APPEND PROPERTY LABELS emulated)
        if(TARGET ${name})
            add_dependencies(hlvn_emulated_tests ${name})
        endif()
    endif()
endfunction()

# COST: the seconds the test usually takes on the build machine with the i686
# tree building beside it. ctest starts the costliest tests first, so a long
# one does not start last and leave the other lane idle; a fresh clone has no
# measured costs of its own. Tests without one, the short ones, fill the gaps.
function(hlvn_test_cost name cost)
    if(cost)
        set_property(TEST ${name} PROPERTY COST ${cost})
    endif()
endfunction()

# Test programs and the test libraries build at -Og, not the release -O2:
# their own code spends its time waiting on Wine and the engine, and -Og
# compiles much faster (README) while keeping the warnings that need
# optimisation. The libraries under test keep the release build; benchmarks
# keep it too, as their figures are about that build.
function(hlvn_test_program target)
    target_compile_options(${target} PRIVATE -Og)
endfunction()

# A GoogleTest program run under Wine and judged by tools/gtest_verdict.py:
# it passes only with googletest's summary of at least one passed test and
# none failed, and an exit code of 0; a program whose tests were all skipped
# shows as skipped. Every test program has the launcher's crash handling, so
# a fault on any thread fails it at once, named. With SERVER_ROOT the loopback
# test server serves that folder for the duration of the program. OWN_MAIN:
# the program has its own main (a test host that is also a browser
# sub-process), which installs the crash handling itself.
function(hlvn_add_gtest)
    cmake_parse_arguments(T "TLS;OWN_MAIN;DISPLAY" "NAME;SERVER_ROOT;PORT;TIMEOUT;WORKING_DIRECTORY;COST"
        "SOURCES;LIBS" ${ARGN})
    add_executable(${T_NAME} ${T_SOURCES})
    hlvn_test_program(${T_NAME})
    # One translation unit per program: each file pays for the GoogleTest and
    # CEF headers once. GCC would take the fixtures each file keeps in its
    # anonymous namespace for a header's, and warn of their linkage.
    set_target_properties(${T_NAME} PROPERTIES UNITY_BUILD ON)
    target_compile_options(${T_NAME} PRIVATE -Wno-subobject-linkage)
    if(T_OWN_MAIN)
        target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} hlvn_crash GTest::gmock GTest::gtest)
    else()
        target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} hlvn_gtest_main)
    endif()
    set(command ${HLVN_WINE_RUN} $<TARGET_FILE:${T_NAME}>)
    if(T_SERVER_ROOT)
        set(server_args --root ${T_SERVER_ROOT} --name ${T_NAME})
        if(T_TLS)
            list(APPEND server_args --tls)
        endif()
        if(T_PORT)
            list(APPEND server_args --port ${T_PORT})
        endif()
        set(command python3 ${CMAKE_SOURCE_DIR}/tools/with_server.py ${server_args} -- ${command})
    endif()
    add_test(NAME ${T_NAME}
        COMMAND ${HLVN_TEST_LANE} python3 ${CMAKE_SOURCE_DIR}/tools/gtest_verdict.py -- ${command})
    if(T_WORKING_DIRECTORY)
        set_tests_properties(${T_NAME} PROPERTIES WORKING_DIRECTORY ${T_WORKING_DIRECTORY})
    endif()
    hlvn_wine_test_properties(${T_NAME} "${T_TIMEOUT}" ${T_DISPLAY})
    hlvn_test_cost(${T_NAME} "${T_COST}")
    set_tests_properties(${T_NAME} PROPERTIES SKIP_RETURN_CODE 77)
    hlvn_emulated_test(${T_NAME})
endfunction()

# A Linux-side driver that runs Windows programs itself through HLVN_WINE_RUN.
function(hlvn_add_script_test)
    cmake_parse_arguments(T "DISPLAY" "NAME;TIMEOUT;COST" "COMMAND" ${ARGN})
    add_test(NAME ${T_NAME} COMMAND ${HLVN_TEST_LANE} ${T_COMMAND})
    hlvn_wine_test_properties(${T_NAME} "${T_TIMEOUT}" ${T_DISPLAY})
    hlvn_test_cost(${T_NAME} "${T_COST}")
    hlvn_emulated_test(${T_NAME})
endfunction()
