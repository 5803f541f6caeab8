// A mutex and a condition variable of the system's own (slim reader/writer
// lock and CONDITION_VARIABLE), used like their std:: namesakes. The
// toolchain's std::condition_variable waits on winpthreads semaphores, which
// under Wine are wine-server calls; these wake a waiting thread without one.
#ifndef CEF_STANDIN_SRC_BASE_SYSTEM_LOCK_H_
#define CEF_STANDIN_SRC_BASE_SYSTEM_LOCK_H_

#include <windows.h>

#include <chrono>
#include <mutex>

namespace cef_standin {

class SystemMutex {
  public:
    SystemMutex() = default;
    SystemMutex(const SystemMutex&) = delete;
    SystemMutex& operator=(const SystemMutex&) = delete;

    void lock() { AcquireSRWLockExclusive(&lock_); }
    void unlock() { ReleaseSRWLockExclusive(&lock_); }
    bool try_lock() { return TryAcquireSRWLockExclusive(&lock_) != 0; }

  private:
    friend class SystemCondition;
    SRWLOCK lock_ = SRWLOCK_INIT;
};

class SystemCondition {
  public:
    SystemCondition() = default;
    SystemCondition(const SystemCondition&) = delete;
    SystemCondition& operator=(const SystemCondition&) = delete;

    void notify_one() { WakeConditionVariable(&condition_); }
    void notify_all() { WakeAllConditionVariable(&condition_); }

    template <typename Predicate>
    void wait(std::unique_lock<SystemMutex>& lock, Predicate done) {
        while (!done()) SleepConditionVariableSRW(&condition_, &lock.mutex()->lock_, INFINITE, 0);
    }

    // Waits until |done| holds or |timeout| has passed; returns |done|.
    template <typename Predicate>
    bool wait_for(std::unique_lock<SystemMutex>& lock, std::chrono::milliseconds timeout,
                  Predicate done) {
        const auto end = std::chrono::steady_clock::now() + timeout;
        while (!done()) {
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(
                end - std::chrono::steady_clock::now());
            if (left.count() <= 0) return false;
            SleepConditionVariableSRW(&condition_, &lock.mutex()->lock_,
                                      static_cast<DWORD>(left.count()), 0);
        }
        return true;
    }

  private:
    CONDITION_VARIABLE condition_ = CONDITION_VARIABLE_INIT;
};

}  // namespace cef_standin

#endif  // CEF_STANDIN_SRC_BASE_SYSTEM_LOCK_H_
