#include "debug_output.h"

#include <cstring>
#include <utility>

namespace {

constexpr DWORD kBufferSize = 4096;

}  // namespace

DebugOutputListener::DebugOutputListener(Callback callback) : callback_(std::move(callback)) {}

DebugOutputListener::~DebugOutputListener() {
    Stop();
    if (view_) UnmapViewOfFile(view_);
    for (HANDLE handle : {mapping_, dataReady_, bufferReady_}) {
        if (handle) CloseHandle(handle);
    }
}

bool DebugOutputListener::Start() {
    // The buffer may outlive an earlier listener while a writer still waits on
    // it; taking it over frees that writer.
    bufferReady_ = CreateEventW(nullptr, FALSE, FALSE, L"DBWIN_BUFFER_READY");
    dataReady_ = CreateEventW(nullptr, FALSE, FALSE, L"DBWIN_DATA_READY");
    mapping_ = CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, kBufferSize,
                                  L"DBWIN_BUFFER");
    if (!bufferReady_ || !dataReady_ || !mapping_) return false;
    view_ = static_cast<const char*>(MapViewOfFile(mapping_, FILE_MAP_READ, 0, 0, kBufferSize));
    if (!view_) return false;
    thread_ = CreateThread(nullptr, 0, &DebugOutputListener::Run, this, 0, nullptr);
    return thread_ != nullptr;
}

void DebugOutputListener::Stop() {
    if (!thread_) return;
    InterlockedExchange(&stopping_, 1);
    WaitForSingleObject(thread_, INFINITE);
    CloseHandle(thread_);
    thread_ = nullptr;
}

DWORD WINAPI DebugOutputListener::Run(void* self) {
    auto* listener = static_cast<DebugOutputListener*>(self);
    // A writer waits for the buffer to be free, fills it and signals its data.
    SetEvent(listener->bufferReady_);
    while (!InterlockedCompareExchange(&listener->stopping_, 0, 0)) {
        if (WaitForSingleObject(listener->dataReady_, 50) != WAIT_OBJECT_0) continue;
        DWORD pid = 0;
        CopyMemory(&pid, listener->view_, sizeof pid);
        const char* text = listener->view_ + sizeof pid;
        std::string line(text, strnlen(text, kBufferSize - sizeof pid));
        SetEvent(listener->bufferReady_);
        listener->callback_(pid, line);
    }
    return 0;
}
