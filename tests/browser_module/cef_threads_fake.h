#pragma once

#include "include/internal/cef_types.h"

// The handler tests call the module's handlers without a runtime. This
// test's cef_currently_on stands in for libcef.dll's: it answers true for
// every thread unless a ScopedCefThread names the one the calls run on.
class ScopedCefThread {
  public:
    explicit ScopedCefThread(cef_thread_id_t thread);
    ~ScopedCefThread();
    ScopedCefThread(const ScopedCefThread&) = delete;
    ScopedCefThread& operator=(const ScopedCefThread&) = delete;
};
