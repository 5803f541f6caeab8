# Every test runs under Wine, in one of this build tree's test lanes: each
# lane is an Xvfb display and a Wine prefix with its own wineserver, so input,
# focus and windows of one lane are not seen in the other. The fixtures "wine"
# and "wine_lane1" boot a fresh prefix in each lane before the first test and
# end the lane's wineserver and display after the last one.
#
# The build machine's Wine (Debian's wine64) runs 64-bit Windows programs,
# and a 64-bit tree has two lanes. This machine's processor runs no 32-bit
# code, so a 32-bit tree's programs run in the root file system of
# tools/i686/setup.sh, where Wine's 32-bit half runs under qemu-i386
# (tools/i686/emulation.sh): given that root (HLVN_EMULATION_ROOT), a 32-bit
# tree has one lane, in a network namespace of its own where this machine
# allows one, so that its tests and the 64-bit tree's can listen on the same
# loopback ports at once. Without it, a 32-bit tree has no tests.
set(HLVN_EMULATION_ROOT "" CACHE PATH
    "Root file system of tools/i686/setup.sh, in which a 32-bit tree's tests run")

# The tests that set up (boot a fresh prefix on a running display) and clean
# up (end the wineserver and the display) one lane's Wine session, as fixture.
function(hlvn_wine_session_tests fixture start stop prefix display)
    add_test(NAME ${start} COMMAND ${CMAKE_SOURCE_DIR}/tools/wine-session.sh start)
    add_test(NAME ${stop} COMMAND ${CMAKE_SOURCE_DIR}/tools/wine-session.sh stop)
    set(timeout 180)
    if(HLVN_LANES EQUAL 1)
        set(timeout 540)
    endif()
    set_tests_properties(${start} ${stop} PROPERTIES
        ENVIRONMENT "${HLVN_TEST_ENVIRONMENT};WINEPREFIX=${prefix};DISPLAY=${display}"
        TIMEOUT ${timeout})
    set_tests_properties(${start} PROPERTIES FIXTURES_SETUP ${fixture})
    set_tests_properties(${stop} PROPERTIES FIXTURES_CLEANUP ${fixture})
endfunction()

# The name of a network namespace for a lane of this tree whose display is
# display_number, in out; empty where this machine allows none (not root).
function(hlvn_lane_netns out display_number)
    set(probe hlvn-probe-${display_number})
    execute_process(
        COMMAND sh -c "ip netns add ${probe} && ip netns del ${probe}"
        RESULT_VARIABLE netns_result OUTPUT_QUIET ERROR_QUIET)
    if(netns_result EQUAL 0)
        set(${out} hlvn${display_number} PARENT_SCOPE)
    else()
        set(${out} "" PARENT_SCOPE)
    endif()
endfunction()

set(HLVN_LANES 2)
if(CMAKE_SIZEOF_VOID_P EQUAL 4)
    set(HLVN_LANES 1)
endif()
if(CMAKE_SIZEOF_VOID_P EQUAL 8 OR HLVN_EMULATION_ROOT)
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
    hlvn_lane_netns(HLVN_LANE1_NETNS ${lane1_display_number})
    # Lane 0 of a 32-bit tree likewise, apart from the 64-bit tree's lanes;
    # its Wine programs run in the emulation.
    set(HLVN_LANE0_NETNS "")
    set(HLVN_WINE_ENTER "")
    if(HLVN_LANES EQUAL 1)
        hlvn_lane_netns(HLVN_LANE0_NETNS ${display_number})
        set(HLVN_EMULATION_NAME hlvn-i686-${display_number})
        set(HLVN_EMULATION ${CMAKE_SOURCE_DIR}/tools/i686/emulation.sh)
        set(HLVN_WINE_ENTER ${HLVN_EMULATION} run ${HLVN_EMULATION_ROOT} ${HLVN_EMULATION_NAME})
    endif()

    list(JOIN HLVN_WINE_ENTER " " HLVN_WINE_ENTER_COMMAND)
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
    if(HLVN_LANES EQUAL 2)
        hlvn_wine_session_tests(wine_lane1 wine_lane1_start wine_lane1_stop
            ${HLVN_LANE1_WINEPREFIX} ${HLVN_LANE1_DISPLAY})
        set_property(TEST wine_lane1_start wine_lane1_stop APPEND PROPERTY
            ENVIRONMENT HLVN_NETNS=${HLVN_LANE1_NETNS})
    else()
        set_property(TEST wine_session_start wine_session_stop APPEND PROPERTY
            ENVIRONMENT "HLVN_NETNS=${HLVN_LANE0_NETNS};HLVN_WINE_ENTER=${HLVN_WINE_ENTER_COMMAND}")
        # The emulation is set up before the session and ended after it.
        add_test(NAME emulation_start COMMAND ${HLVN_EMULATION} start ${HLVN_EMULATION_ROOT}
            ${HLVN_EMULATION_NAME} ${CMAKE_SOURCE_DIR} ${CMAKE_BINARY_DIR})
        add_test(NAME emulation_stop COMMAND ${HLVN_EMULATION} stop ${HLVN_EMULATION_NAME})
        set_tests_properties(emulation_start PROPERTIES FIXTURES_SETUP emulation)
        set_tests_properties(emulation_stop PROPERTIES FIXTURES_CLEANUP emulation)
        set_tests_properties(wine_session_start wine_session_stop PROPERTIES
            FIXTURES_REQUIRED emulation)
    endif()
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
    # Emulated programs run several times slower, the more so at low priority
    # beside the 64-bit tree's tests.
    if(HLVN_LANES EQUAL 1)
        math(EXPR timeout "${timeout} * 3")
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
    # With one lane, such tests run one at a time in it.
    if(HLVN_LANES EQUAL 1)
        set_property(TEST ${name} APPEND PROPERTY RESOURCE_LOCK hlvn_lane0)
        return()
    endif()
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
    if(NOT HLVN_LANE1_NETNS AND HLVN_LANES EQUAL 2)
        set_property(TEST ${name} APPEND PROPERTY RESOURCE_LOCK hlvn_statistics_port)
        set_property(TEST ${name} PROPERTY COST 1000)
    endif()
endfunction()
