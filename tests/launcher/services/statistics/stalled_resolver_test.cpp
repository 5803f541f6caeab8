// Statistics reports where no name look-up is ever answered (run by
// stalled_resolver.py): the report still ends within its time-out.
#include <gtest/gtest.h>
#include <windows.h>

#include <chrono>

#include "services/statistics_context.h"

namespace {

bool Connected() { return true; }

TEST(Report, GivesUpOnANameThatNeverResolves) {
    if (!GetEnvironmentVariableW(L"HLVN_STALLED_RESOLVER", nullptr, 0)) {
        GTEST_SKIP() << "needs the stalled resolver's namespaces (root)";
    }
    const StatisticsContext context(L"REPORT-NO-NAME", 0, "https://stats.hlvn-stalled.test/t.gif",
                                    &Connected);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(context.Report(L"clientRun"));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(2500));
}

}  // namespace
