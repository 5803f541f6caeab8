# Every test runs under Wine, in this build tree's own prefix and Xvfb display.
# The fixture "wine" boots a fresh prefix before the first test and ends the
# run's wineserver and display after the last one.
#
# The build machine's Wine (Debian's wine64) runs 64-bit Windows programs
# only. A 32-bit tree builds every test program but does not enable testing,
# so ctest finds no tests there; the tests the functions below declare are
# then never written out.
if(CMAKE_SIZEOF_VOID_P EQUAL 8)
    enable_testing()

    set(HLVN_WINE_RUN ${CMAKE_BINARY_DIR}/wine-run)
    set(HLVN_WINEPREFIX ${CMAKE_BINARY_DIR}/wineprefix)
    string(MD5 build_hash ${CMAKE_BINARY_DIR})
    string(SUBSTRING ${build_hash} 0 3 display_hex)
    math(EXPR display_number "100 + 0x${display_hex} % 800")
    set(HLVN_TEST_DISPLAY ":${display_number}")

    configure_file(${CMAKE_SOURCE_DIR}/tools/wine-run.sh.in ${HLVN_WINE_RUN} @ONLY
        FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
    set(CMAKE_CROSSCOMPILING_EMULATOR ${HLVN_WINE_RUN})

    set(HLVN_TEST_ENVIRONMENT
        "WINEPREFIX=${HLVN_WINEPREFIX}"
        "DISPLAY=${HLVN_TEST_DISPLAY}"
        "WINEDEBUG=-all"
        "HLVN_WINE_RUN=${HLVN_WINE_RUN}"
        "HLVN_BIN_DIR=${CMAKE_BINARY_DIR}/bin"
        "HLVN_BUILD_DIR=${CMAKE_BINARY_DIR}"
        "HLVN_SOURCE_DIR=${CMAKE_SOURCE_DIR}")

    add_test(NAME wine_session_start
        COMMAND ${CMAKE_SOURCE_DIR}/tools/wine-session.sh start)
    add_test(NAME wine_session_stop
        COMMAND ${CMAKE_SOURCE_DIR}/tools/wine-session.sh stop)
    set_tests_properties(wine_session_start wine_session_stop PROPERTIES
        ENVIRONMENT "${HLVN_TEST_ENVIRONMENT}" TIMEOUT 180)
    set_tests_properties(wine_session_start PROPERTIES FIXTURES_SETUP wine)
    set_tests_properties(wine_session_stop PROPERTIES FIXTURES_CLEANUP wine)
endif()

# DISPLAY: the test drives the engine, shows windows or sends input on the
# run's one display. Such tests run one at a time (the lock), and are the only
# ones tools/test.sh runs a second time after a failure (the label); the rest
# run beside them.
function(hlvn_wine_test_properties name timeout display)
    if(NOT timeout)
        set(timeout 120)
    endif()
    set_tests_properties(${name} PROPERTIES
        FIXTURES_REQUIRED wine
        TIMEOUT ${timeout}
        ENVIRONMENT "${HLVN_TEST_ENVIRONMENT};HLVN_TIMEOUT=${timeout}")
    if(display)
        set_property(TEST ${name} APPEND PROPERTY RESOURCE_LOCK hlvn_display)
        set_property(TEST ${name} APPEND PROPERTY LABELS display)
    endif()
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
    cmake_parse_arguments(T "TLS;OWN_MAIN;DISPLAY" "NAME;SERVER_ROOT;PORT;TIMEOUT;WORKING_DIRECTORY"
        "SOURCES;LIBS" ${ARGN})
    add_executable(${T_NAME} ${T_SOURCES})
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
        COMMAND python3 ${CMAKE_SOURCE_DIR}/tools/gtest_verdict.py -- ${command})
    if(T_WORKING_DIRECTORY)
        set_tests_properties(${T_NAME} PROPERTIES WORKING_DIRECTORY ${T_WORKING_DIRECTORY})
    endif()
    hlvn_wine_test_properties(${T_NAME} "${T_TIMEOUT}" ${T_DISPLAY})
    set_tests_properties(${T_NAME} PROPERTIES SKIP_RETURN_CODE 77)
endfunction()

# A Linux-side driver that runs Windows programs itself through HLVN_WINE_RUN.
function(hlvn_add_script_test)
    cmake_parse_arguments(T "DISPLAY" "NAME;TIMEOUT" "COMMAND" ${ARGN})
    add_test(NAME ${T_NAME} COMMAND ${T_COMMAND})
    hlvn_wine_test_properties(${T_NAME} "${T_TIMEOUT}" ${T_DISPLAY})
endfunction()
