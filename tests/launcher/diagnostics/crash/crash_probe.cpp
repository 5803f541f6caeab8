// A GUI program with the launcher's crash handling that faults as its
// command line says, on a worker thread ("fault", "overflow", "abort",
// "throw", "smash", "assert") or on its main thread ("main-fault"). "clean"
// faults nowhere and ends with kProbeDone.
#include <windows.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "diagnostics/crash_handler.h"
#include "probe_exit.h"

namespace {

int Recurse(int depth) {
    volatile char frame[4096];
    frame[0] = static_cast<char>(depth);
    return depth == INT_MAX ? 0 : Recurse(depth + 1) + frame[0];
}

// Copies the text into a buffer too small for it; the stack guard catches it
// on return.
void __attribute__((noinline)) Smash(const char* text) {
    char buffer[8];
    strcpy(buffer, text);
    OutputDebugStringA(buffer);
}

void Fault(const std::wstring& mode) {
    if (mode == L"fault" || mode == L"main-fault") {
        *static_cast<volatile int*>(nullptr) = 1;
    } else if (mode == L"overflow") {
        Recurse(0);
    } else if (mode == L"abort") {
        abort();
    } else if (mode == L"throw") {
        throw std::runtime_error("not caught anywhere");
    } else if (mode == L"smash") {
        Smash(std::string(256, 'x').c_str());
    } else if (mode == L"assert") {
        std::vector<int> empty;
        OutputDebugStringA(std::to_string(empty[GetCurrentThreadId() % 7 + 1]).c_str());
    }
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR cmdLine, int) {
    InstallCrashHandler();
    const std::wstring mode = cmdLine;
    if (mode == L"main-fault") {
        Fault(mode);
    } else if (mode != L"clean") {
        std::thread(Fault, mode).join();
    }
    return kProbeDone;
}
