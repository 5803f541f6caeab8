// A test program that the test runner must judge failed: it passes a test
// and then faults on a worker thread, during the run or after googletest's
// summary, as its filter chooses. Its "Skips" test alone must show as skipped.
#include <gtest/gtest.h>

#include <cstdlib>
#include <thread>

namespace {

void FaultOnWorkerThread() {
    std::thread([] { *static_cast<volatile int*>(nullptr) = 1; }).join();
}

TEST(RunnerSelfTest, Passes) { SUCCEED(); }

TEST(RunnerSelfTest, Skips) { GTEST_SKIP() << "skipped on purpose"; }

TEST(RunnerSelfTest, FaultsDuringTheRun) { FaultOnWorkerThread(); }

TEST(RunnerSelfTest, FaultsAfterTheSummary) { std::atexit(FaultOnWorkerThread); }

}  // namespace
