#include "cef_threads_fake.h"

#include <atomic>

#include "include/capi/cef_task_capi.h"

namespace {

constexpr int kEveryThread = -1;
std::atomic<int> g_currentThread{kEveryThread};

}  // namespace

ScopedCefThread::ScopedCefThread(cef_thread_id_t thread) { g_currentThread = thread; }

ScopedCefThread::~ScopedCefThread() { g_currentThread = kEveryThread; }

// Takes the place of libcef.dll's export: object files link before the
// import library is searched.
int cef_currently_on(cef_thread_id_t threadId) {
    return g_currentThread == kEveryThread || g_currentThread == threadId;
}
