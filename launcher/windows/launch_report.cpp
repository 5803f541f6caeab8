#include "windows/launch_report.h"

#include <windows.h>

#include "services/statistics_tool.h"
#include "startup_trace.h"

namespace {

// The thread sending the report; closed by FinishLaunchReport.
HANDLE g_reporter = nullptr;

void SendLaunchReport() {
    StatisticsTool* statistics = StatisticsTool::Instance();
    MarkStartupStep("launch-counter");
    statistics->SendEvent(statistics->LaunchCount() != 0 ? L"clientRun" : L"clientFirstRun");
}

DWORD WINAPI RunReporter(void*) {
    SendLaunchReport();
    return 0;
}

}  // namespace

void StartLaunchReport() {
    g_reporter = CreateThread(nullptr, 0, RunReporter, nullptr, 0, nullptr);
}

void FinishLaunchReport() {
    if (!g_reporter) {
        SendLaunchReport();
        return;
    }
    WaitForSingleObject(g_reporter, INFINITE);
    CloseHandle(g_reporter);
    g_reporter = nullptr;
}
