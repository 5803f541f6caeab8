// The statistics report measured alone: a fresh process sends one report of
// the launcher's kind (the launcher's own request code and options) to the
// given endpoint, then works out the machine identifier, and prints the
// milliseconds of each as one JSON line.
//   bench_report_alone ENDPOINT
#include <windows.h>

#include <cstdio>
#include <string>

#include "identity/machine_id.h"
#include "services/statistics_context.h"
#include "text/text_codec.h"

namespace {

double MillisecondsSince(const LARGE_INTEGER& from) {
    LARGE_INTEGER now, frequency;
    QueryPerformanceCounter(&now);
    QueryPerformanceFrequency(&frequency);
    return 1000.0 * static_cast<double>(now.QuadPart - from.QuadPart) /
           static_cast<double>(frequency.QuadPart);
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: bench_report_alone ENDPOINT\n");
        return 2;
    }
    // An identifier of the real one's length; computing the real one is timed apart.
    const StatisticsContext context(std::wstring(64, L'0'), 0, WideToAnsi(argv[1]));
    LARGE_INTEGER start;
    QueryPerformanceCounter(&start);
    const bool sent = context.Report(L"clientRun");
    const double reportMs = MillisecondsSince(start);
    QueryPerformanceCounter(&start);
    const std::wstring machineId = GetMachineId();
    const double identityMs = MillisecondsSince(start);
    std::printf("{\"report_ms\":%.1f,\"sent\":%s,\"identity_ms\":%.1f}\n", reportMs,
                sent ? "true" : "false", identityMs);
    return sent && !machineId.empty() ? 0 : 1;
}
