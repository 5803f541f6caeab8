// Listens on the system's debug-output buffer (the DBWIN buffer and events
// that OutputDebugString writes to when no debugger is attached) and hands
// each line, with the writer's process id, to a callback on its own thread.
#pragma once

#include <windows.h>

#include <functional>
#include <string>

class DebugOutputListener {
  public:
    using Callback = std::function<void(DWORD pid, const std::string& line)>;

    explicit DebugOutputListener(Callback callback);
    ~DebugOutputListener();
    DebugOutputListener(const DebugOutputListener&) = delete;
    DebugOutputListener& operator=(const DebugOutputListener&) = delete;

    // False when the buffer cannot be made. There is one buffer per session:
    // two listeners at a time would split the lines between them.
    bool Start();
    // Waits for the listening thread to end; lines written later are lost.
    void Stop();

  private:
    static DWORD WINAPI Run(void* self);

    Callback callback_;
    HANDLE bufferReady_ = nullptr;
    HANDLE dataReady_ = nullptr;
    HANDLE mapping_ = nullptr;
    const char* view_ = nullptr;
    HANDLE thread_ = nullptr;
    volatile LONG stopping_ = 0;
};
