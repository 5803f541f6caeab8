#include "diagnostics/startup_trace.h"

#include <windows.h>

#include <cstdio>

void MarkStartupStep(const char* step) {
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    char line[128];
    std::snprintf(line, sizeof line, "hlvn-startup %s %lld\n", step,
                  static_cast<long long>(now.QuadPart));
    OutputDebugStringA(line);
}
