// Main of every test program without one of its own: the launcher's crash
// handling first, so that a fault on any thread ends the program at once with
// its exception code, then GoogleTest and GoogleMock.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "crash_handler.h"

int main(int argc, char** argv) {
    InstallCrashHandler();
    testing::InitGoogleMock(&argc, argv);
    return RUN_ALL_TESTS();
}
