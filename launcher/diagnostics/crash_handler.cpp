#include "diagnostics/crash_handler.h"

#include <windows.h>
#include <dbghelp.h>

#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "diagnostics/debug_log.h"

namespace {

// What abort() ends with (an uncaught C++ exception, a failed library
// assertion, a smashed stack guard): the system's code for a fatal exit.
constexpr DWORD kAbortCode = 0x40000015;  // STATUS_FATAL_APP_EXIT
// How long the faulting thread waits for the log line (which a fault while
// the process is ending can block on the C runtime's locks), then for the
// minidump (under Wine about a second, more on a busy machine), before
// ending anyway.
constexpr DWORD kLogWaitMs = 5000;
constexpr DWORD kDumpWaitMs = 60000;

// The report is written by a thread of its own, started at installation: a
// faulting thread may have no stack left (an overflow) or hold locks.
struct CrashState {
    HANDLE reportRequested = nullptr;
    HANDLE logWritten = nullptr;
    HANDLE reportWritten = nullptr;
    EXCEPTION_POINTERS* pointers = nullptr;  // the faulting thread's, valid while it waits
    DWORD threadId = 0;
    LONG taken = 0;
};

CrashState& State() {
    static CrashState state;
    return state;
}

// "hlvn.exe_2024_5_3.log" -> "hlvn.exe_2024_5_3_140709_1234.dmp".
std::string DumpFileName(const std::string& logFile) {
    SYSTEMTIME now;
    GetLocalTime(&now);
    char suffix[64];
    snprintf(suffix, sizeof(suffix), "_%02u%02u%02u_%lu.dmp", now.wHour, now.wMinute, now.wSecond,
             GetCurrentProcessId());
    const std::string base =
        logFile.size() > 4 && logFile.compare(logFile.size() - 4, 4, ".log") == 0
            ? logFile.substr(0, logFile.size() - 4)
            : logFile;
    return base + suffix;
}

void WriteDump(const std::string& path, const CrashState& state) {
    HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return;
    MINIDUMP_EXCEPTION_INFORMATION exception = {};
    exception.ThreadId = state.threadId;
    exception.ExceptionPointers = state.pointers;
    exception.ClientPointers = FALSE;
    // The symbol handler set up beforehand, without loading the modules' symbols:
    // otherwise Wine's dbghelp reads the debug information of every loaded
    // DLL first (seconds per dump) and adds thousands of small blocks of
    // module memory. The dump holds the same threads, stacks, code around
    // each instruction pointer, modules and exception either way.
    SymInitialize(GetCurrentProcess(), nullptr, FALSE);
    MiniDumpWriteDump(GetCurrentProcess(), GetCurrentProcessId(), file, MiniDumpNormal, &exception,
                      nullptr, nullptr);
    CloseHandle(file);
}

void WriteReport(const CrashState& state) {
    const EXCEPTION_RECORD* record = state.pointers->ExceptionRecord;
    char message[128];
    const int length = snprintf(
        message, sizeof(message), "unhandled exception 0x%08lX at 0x%llX in thread %lu",
        record->ExceptionCode,
        static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(record->ExceptionAddress)),
        state.threadId);
    // Straight to standard error first, past the C runtime: a fault while the
    // process is ending finds the runtime's locks held, and the log behind
    // them.
    DWORD written = 0;
    WriteFile(GetStdHandle(STD_ERROR_HANDLE), message, static_cast<DWORD>(length), &written,
              nullptr);
    WriteFile(GetStdHandle(STD_ERROR_HANDLE), "\r\n", 2, &written, nullptr);
    DebugLog& log = DebugLog::Instance();
    log.Write(0, __FILE__, __LINE__, "CrashHandler", message);
    SetEvent(state.logWritten);
    const std::string logFile = log.FileName();
    if (!logFile.empty()) WriteDump(DumpFileName(logFile), state);
}

DWORD WINAPI ReportThread(void*) {
    CrashState& state = State();
    WaitForSingleObject(state.reportRequested, INFINITE);
    WriteReport(state);
    SetEvent(state.reportWritten);
    return 0;
}

// Reports the fault once and ends the process with its code. A second thread
// that faults meanwhile waits for the end the first one brings.
[[noreturn]] void ReportAndExit(EXCEPTION_POINTERS* pointers) {
    CrashState& state = State();
    const DWORD code = pointers->ExceptionRecord->ExceptionCode;
    if (InterlockedExchange(&state.taken, 1) == 0) {
        state.pointers = pointers;
        state.threadId = GetCurrentThreadId();
        SetEvent(state.reportRequested);
        if (WaitForSingleObject(state.logWritten, kLogWaitMs) == WAIT_OBJECT_0) {
            WaitForSingleObject(state.reportWritten, kDumpWaitMs);
        }
    } else {
        Sleep(kLogWaitMs + kDumpWaitMs);
    }
    TerminateProcess(GetCurrentProcess(), code);
    ExitProcess(code);
}

LONG WINAPI OnUnhandledException(EXCEPTION_POINTERS* pointers) { ReportAndExit(pointers); }

void OnAbort(int) {
    CONTEXT context = {};
    RtlCaptureContext(&context);
    EXCEPTION_RECORD record = {};
    record.ExceptionCode = kAbortCode;
    record.ExceptionFlags = EXCEPTION_NONCONTINUABLE;
    record.ExceptionAddress = __builtin_return_address(0);
    EXCEPTION_POINTERS pointers = {&record, &context};
    ReportAndExit(&pointers);
}

}  // namespace

void InstallCrashHandler() {
    CrashState& state = State();
    if (state.reportRequested) return;
    state.reportRequested = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    state.logWritten = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    state.reportWritten = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    HANDLE thread = CreateThread(nullptr, 0, ReportThread, nullptr, 0, nullptr);
    if (thread) CloseHandle(thread);
    // No error boxes of the system or the C runtime: they would hold a faulting
    // process on screen until someone closes them.
    SetErrorMode(GetErrorMode() | SEM_NOGPFAULTERRORBOX);
    _set_error_mode(_OUT_TO_STDERR);
    signal(SIGABRT, OnAbort);
    SetUnhandledExceptionFilter(OnUnhandledException);
}
