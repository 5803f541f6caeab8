# Every test runs under Wine, in one of this build tree's two test lanes: each
# lane is an Xvfb display and a Wine prefix with its own wineserver, so input,
# focus and windows of one lane are not seen in the other. The fixtures "wine"
# and "wine_lane1" boot a fresh prefix in each lane before the first test and
# end the lane's wineserver and display after the last one.
#
# The build machine's Wine (Debian's wine64) runs 64-bit Windows programs
# only, so only a 64-bit tree enables testing and sets up the lanes; ctest
# finds no tests in a 32-bit tree.

# The tests that set up (boot a fresh prefix on a running display) and clean
# up (end the wineserver and the display) one lane's Wine session, as fixture.
function(hlvn_wine_session_tests fixture start stop prefix display)
    add_test(NAME ${start} COMMAND ${CMAKE_SOURCE_DIR}/tools/wine-session.sh start)
    add_test(NAME ${stop} COMMAND ${CMAKE_SOURCE_DIR}/tools/wine-session.sh stop)
    set_tests_properties(${start} ${stop} PROPERTIES
        ENVIRONMENT "${HLVN_TEST_ENVIRONMENT};WINEPREFIX=${prefix};DISPLAY=${display}"
        TIMEOUT 180)
    set_tests_properties(${start} PROPERTIES FIXTURES_SETUP ${fixture})
    set_tests_properties(${stop} PROPERTIES FIXTURES_CLEANUP ${fixture})
endfunction()

if(CMAKE_SIZEOF_VOID_P EQUAL 8)
    enable_testing()

    set(HLVN_WINE_RUN ${CMAKE_BINARY_DIR}/wine-run)
    set(HLVN_TEST_LANE ${CMAKE_BINARY_DIR}/test-lane)
    set(HLVN_WINEPREFIX ${CMAKE_BINARY_DIR}/wineprefix)
    string(MD5 build_hash ${CMAKE_BINARY_DIR})
    string(SUBSTRING ${build_hash} 0 3 display_hex)
    math(EXPR display_number "100 + 0x${display_hex} % 800")
    set(HLVN_TEST_DISPLAY ":${display_number}")
    # Lane 1: a display number above those of lane 0 in any tree.
    math(EXPR lane1_display_number "${display_number} + 1000")
    set(HLVN_LANE1_WINEPREFIX ${CMAKE_BINARY_DIR}/wineprefix-lane1)
    set(HLVN_LANE1_DISPLAY ":${lane1_display_number}")
    # Lane 1 in a network namespace of its own where this machine allows one
    # (as root): each lane then has its own loopback, and the tests that
    # listen on the launcher's fixed statistics port run in both lanes at once.
    set(HLVN_LANE1_NETNS "")
    set(netns_probe hlvn-probe-${lane1_display_number})
    execute_process(
        COMMAND sh -c "ip netns add ${netns_probe} && ip netns del ${netns_probe}"
        RESULT_VARIABLE netns_result OUTPUT_QUIET ERROR_QUIET)
    if(netns_result EQUAL 0)
        set(HLVN_LANE1_NETNS hlvn${lane1_display_number})
    endif()

    configure_file(${CMAKE_SOURCE_DIR}/tools/wine-run.sh.in ${HLVN_WINE_RUN} @ONLY
        FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
    configure_file(${CMAKE_SOURCE_DIR}/tools/test-lane.sh.in ${HLVN_TEST_LANE} @ONLY
        FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
    set(CMAKE_CROSSCOMPILING_EMULATOR ${HLVN_WINE_RUN})

    # WINEPREFIX and DISPLAY come from the test's lane (test-lane).
    set(HLVN_TEST_ENVIRONMENT
        "WINEDEBUG=-all"
        "HLVN_WINE_RUN=${HLVN_WINE_RUN}"
        "HLVN_BIN_DIR=${CMAKE_BINARY_DIR}/bin"
        "HLVN_BUILD_DIR=${CMAKE_BINARY_DIR}"
        "HLVN_SOURCE_DIR=${CMAKE_SOURCE_DIR}")

    hlvn_wine_session_tests(wine wine_session_start wine_session_stop
        ${HLVN_WINEPREFIX} ${HLVN_TEST_DISPLAY})
    hlvn_wine_session_tests(wine_lane1 wine_lane1_start wine_lane1_stop
        ${HLVN_LANE1_WINEPREFIX} ${HLVN_LANE1_DISPLAY})
    set_property(TEST wine_lane1_start wine_lane1_stop APPEND PROPERTY
        ENVIRONMENT HLVN_NETNS=${HLVN_LANE1_NETNS})
endif()

# DISPLAY: the test drives the engine, shows windows or sends input. Such a
# test takes a lane of its own (resource "lanes" of tools/test-lanes.json,
# which the test preset names), so at most two run at once, one per lane; and
# they are the only ones tools/run-tests.sh runs a second time after a
# failure (the label). The rest run in lane 0 beside them.
function(hlvn_wine_test_properties name timeout display)
    if(NOT timeout)
        set(timeout 120)
    endif()
    set_tests_properties(${name} PROPERTIES
        FIXTURES_REQUIRED wine
        TIMEOUT ${timeout}
        ENVIRONMENT "${HLVN_TEST_ENVIRONMENT};HLVN_TIMEOUT=${timeout}")
    if(display)
        hlvn_takes_lane(${name})
        set_property(TEST ${name} APPEND PROPERTY LABELS display)
    endif()
endfunction()

# The test has a lane to itself while it runs: no other test of this kind
# shares its prefix (registry, the launcher's single-instance mutex) or its
# display.
function(hlvn_takes_lane name)
    get_test_property(${name} RESOURCE_GROUPS groups)
    if(groups)
        return()
    endif()
    set_property(TEST ${name} APPEND PROPERTY FIXTURES_REQUIRED wine_lane1)
    set_property(TEST ${name} APPEND PROPERTY RESOURCE_GROUPS lanes:1)
endfunction()

# The test uses its lane's launcher state (the sibling product's registry
# key, the single-instance mutex) and listens on the statistics port of the
# test build, where every launcher reports. It takes a lane; where lane 1 has
# no loopback of its own, such tests also run one after another, the run's
# longest chain, which a high cost makes ctest start before the others.
function(hlvn_uses_statistics_port name)
    hlvn_takes_lane(${name})
    if(NOT HLVN_LANE1_NETNS)
        set_property(TEST ${name} APPEND PROPERTY RESOURCE_LOCK hlvn_statistics_port)
        set_property(TEST ${name} PROPERTY COST 1000)
    endif()
endfunction()
