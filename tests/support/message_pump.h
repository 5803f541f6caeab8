// Running this thread's window messages while a test waits for something.
#pragma once

#include <windows.h>

#include <functional>

// Runs this thread's messages (translated and dispatched, as a window's
// message loop does) and checks done() after each round, until it holds;
// false when it still does not after timeoutMs. A quit message taken from the
// queue sets *quit, when given.
bool PumpUntil(const std::function<bool()>& done, DWORD timeoutMs, bool* quit = nullptr);

// Runs this thread's messages for ms milliseconds; with 0, those queued now.
void PumpFor(DWORD ms);
