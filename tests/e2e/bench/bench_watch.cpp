// Starts one program and watches it from outside: milliseconds from its start
// to its first visible top-level window, to the first visible window owned by
// that one (the launcher's page panel), and its peak private memory. The steps
// the program marks in the debugger output ("hlvn-startup STEP COUNTER") are
// listed with their time and the program's private memory when the mark came.
// Closes the program once it has shown what is watched for, and prints one
// JSON line.
//   bench_watch [--panel] PROGRAM
#include <windows.h>
#include <psapi.h>

#include <cstdio>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

#include "debug_output.h"

namespace {

struct Search {
    DWORD pid;
    HWND owner;
    HWND found;
};

BOOL CALLBACK FindVisible(HWND window, LPARAM param) {
    auto* search = reinterpret_cast<Search*>(param);
    DWORD pid = 0;
    GetWindowThreadProcessId(window, &pid);
    if (pid != search->pid || !IsWindowVisible(window)) return TRUE;
    if (GetWindow(window, GW_OWNER) != search->owner) return TRUE;
    search->found = window;
    return FALSE;
}

HWND VisibleWindow(DWORD pid, HWND owner) {
    Search search{pid, owner, nullptr};
    EnumWindows(FindVisible, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

double Milliseconds(const LARGE_INTEGER& from, const LARGE_INTEGER& to) {
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    return 1000.0 * static_cast<double>(to.QuadPart - from.QuadPart) /
           static_cast<double>(frequency.QuadPart);
}

// Wine fills the commit charge (PagefileUsage) but leaves PrivateUsage, its
// Windows twin, at 0.
SIZE_T PrivateBytes(HANDLE process) {
    PROCESS_MEMORY_COUNTERS_EX memory{};
    if (!GetProcessMemoryInfo(process, reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&memory),
                              sizeof memory)) {
        return 0;
    }
    return memory.PrivateUsage > memory.PagefileUsage ? memory.PrivateUsage : memory.PagefileUsage;
}

struct Step {
    std::string name;
    double ms;
    SIZE_T privateBytes;
};

// The first mark of each step from one process, in the order they came.
class StepRecorder {
  public:
    StepRecorder(const LARGE_INTEGER& start, const PROCESS_INFORMATION& process)
        : start_(start), process_(process) {}

    void OnLine(DWORD pid, const std::string& line) {
        if (pid != process_.dwProcessId) return;
        std::istringstream in(line);
        std::string tag, name;
        long long counter = 0;
        if (!(in >> tag >> name >> counter) || tag != "hlvn-startup") return;
        LARGE_INTEGER at;
        at.QuadPart = counter;
        const SIZE_T privateBytes = PrivateBytes(process_.hProcess);
        std::lock_guard<std::mutex> lock(mutex_);
        for (const Step& step : steps_) {
            if (step.name == name) return;
        }
        steps_.push_back(Step{name, Milliseconds(start_, at), privateBytes});
    }

    std::string Json() {
        std::lock_guard<std::mutex> lock(mutex_);
        std::string out = "[";
        for (const Step& step : steps_) {
            char item[160];
            std::snprintf(item, sizeof item, "%s[\"%s\",%.1f,%llu]", out.size() > 1 ? "," : "",
                          step.name.c_str(), step.ms,
                          static_cast<unsigned long long>(step.privateBytes / 1024));
            out += item;
        }
        return out + "]";
    }

  private:
    const LARGE_INTEGER start_;
    const PROCESS_INFORMATION process_;
    std::mutex mutex_;
    std::vector<Step> steps_;
};

}  // namespace

int wmain(int argc, wchar_t** argv) {
    bool panel = argc == 3 && std::wstring(argv[1]) == L"--panel";
    if (argc != (panel ? 3 : 2)) {
        std::fprintf(stderr, "usage: bench_watch [--panel] PROGRAM\n");
        return 2;
    }
    std::wstring commandLine = L"\"" + std::wstring(argv[argc - 1]) + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    LARGE_INTEGER start, now;
    QueryPerformanceCounter(&start);
    // Suspended until the listener runs, so no early mark is lost.
    if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, CREATE_SUSPENDED,
                        nullptr, nullptr, &startup, &process)) {
        std::fprintf(stderr, "cannot start the program: %lu\n", GetLastError());
        return 1;
    }
    StepRecorder steps(start, process);
    DebugOutputListener listener(
        [&steps](DWORD pid, const std::string& line) { steps.OnLine(pid, line); });
    if (!listener.Start()) std::fprintf(stderr, "no debug-output buffer; no steps\n");
    ResumeThread(process.hThread);
    double windowMs = -1, panelMs = -1;
    SIZE_T peakPrivate = 0;
    HWND window = nullptr;
    const DWORD deadline = GetTickCount() + 120000;
    while (GetTickCount() < deadline && WaitForSingleObject(process.hProcess, 5) == WAIT_TIMEOUT) {
        const SIZE_T privateBytes = PrivateBytes(process.hProcess);
        if (privateBytes > peakPrivate) peakPrivate = privateBytes;
        QueryPerformanceCounter(&now);
        if (!window) {
            window = VisibleWindow(process.dwProcessId, nullptr);
            if (window) windowMs = Milliseconds(start, now);
        } else if (panel && panelMs < 0 && VisibleWindow(process.dwProcessId, window)) {
            panelMs = Milliseconds(start, now);
        }
        if (window && (!panel || panelMs >= 0)) break;
    }
    Sleep(500);
    PROCESS_MEMORY_COUNTERS memory{};
    if (GetProcessMemoryInfo(process.hProcess, &memory, sizeof memory) &&
        memory.PeakPagefileUsage > peakPrivate) {
        peakPrivate = memory.PeakPagefileUsage;
    }
    if (window) PostMessageW(window, WM_SYSCOMMAND, SC_CLOSE, 0);
    if (WaitForSingleObject(process.hProcess, 30000) == WAIT_TIMEOUT) {
        TerminateProcess(process.hProcess, 1);
    }
    listener.Stop();
    DWORD exitCode = 0;
    GetExitCodeProcess(process.hProcess, &exitCode);
    std::printf(
        "{\"window_ms\":%.1f,\"panel_ms\":%.1f,\"peak_private_kb\":%llu,\"exit\":%lu,"
        "\"steps\":%s}\n",
        windowMs, panelMs, static_cast<unsigned long long>(peakPrivate / 1024), exitCode,
        steps.Json().c_str());
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return window ? 0 : 1;
}
