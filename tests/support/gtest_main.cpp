// Main of every test program without one of its own: the launcher's crash
// handling first, so that a fault on any thread ends the program at once with
// its exception code, then GoogleTest and GoogleMock.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>

#include "diagnostics/crash_handler.h"

namespace {

// The child process of a death test, which is meant to die: it ends the
// C runtime's way, without a report and a minidump for each expected death.
bool IsDeathTestChild(int argc, char** argv) {
    constexpr char kChildFlag[] = "--gtest_internal_run_death_test";
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], kChildFlag, sizeof(kChildFlag) - 1) == 0) return true;
    }
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    if (!IsDeathTestChild(argc, argv)) InstallCrashHandler();
    testing::InitGoogleMock(&argc, argv);
    return RUN_ALL_TESTS();
}
