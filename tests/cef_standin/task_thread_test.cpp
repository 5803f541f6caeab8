// The runtime's task threads: delayed tasks run after the tasks posted before
// their time comes, in the order they were posted; stopping drops delayed
// tasks that are not due; an adopted UI thread runs its loop until Quit.
#include "base/task_thread.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/system_lock.h"

namespace cef_standin {
namespace {

// Records task names from any thread and waits for a number of them.
class Journal {
  public:
    void Add(const std::string& name) {
        std::lock_guard<SystemMutex> lock(mutex_);
        names_.push_back(name);
        changed_.notify_all();
    }
    // The names once |count| have arrived (the wait is a guard against a
    // hang, not a measurement), else what arrived.
    std::vector<std::string> WaitFor(size_t count) {
        std::unique_lock<SystemMutex> lock(mutex_);
        changed_.wait_for(lock, std::chrono::seconds(10), [&] { return names_.size() >= count; });
        return names_;
    }

  private:
    SystemMutex mutex_;
    SystemCondition changed_;
    std::vector<std::string> names_;
};

TEST(TaskThread, DelayedTasksRunAfterLaterImmediateOnesInPostedOrder) {
    for (TaskThread::Kind kind : {TaskThread::Kind::kIo, TaskThread::Kind::kUi}) {
        SCOPED_TRACE(kind == TaskThread::Kind::kUi ? "UI thread" : "IO thread");
        auto thread = std::make_shared<TaskThread>(kind);
        ASSERT_TRUE(thread->Start());
        Journal journal;
        ASSERT_TRUE(thread->Post([&] { journal.Add("late 1"); }, 80));
        ASSERT_TRUE(thread->Post([&] { journal.Add("later"); }, 160));
        ASSERT_TRUE(thread->Post([&] { journal.Add("late 2"); }, 80));
        ASSERT_TRUE(thread->Post([&] { journal.Add("now"); }));
        ASSERT_TRUE(thread->Post([&] { journal.Add("zero"); }, 0));
        EXPECT_EQ(journal.WaitFor(5),
                  (std::vector<std::string>{"now", "zero", "late 1", "late 2", "later"}));
        thread->Stop();
    }
}

TEST(TaskThread, StopRunsPostedTasksAndDropsDelayedOnes) {
    for (TaskThread::Kind kind : {TaskThread::Kind::kIo, TaskThread::Kind::kUi}) {
        SCOPED_TRACE(kind == TaskThread::Kind::kUi ? "UI thread" : "IO thread");
        auto thread = std::make_shared<TaskThread>(kind);
        ASSERT_TRUE(thread->Start());
        Journal journal;
        auto dropped = std::make_shared<int>(0);
        std::weak_ptr<int> watch = dropped;
        ASSERT_TRUE(thread->Post([&journal, dropped] { journal.Add("never"); }, 600000));
        dropped.reset();
        ASSERT_TRUE(thread->Post([&] { journal.Add("posted"); }));
        thread->Stop();
        EXPECT_EQ(journal.WaitFor(1), std::vector<std::string>{"posted"});
        EXPECT_TRUE(watch.expired()) << "the delayed task was kept";
        EXPECT_FALSE(thread->Post([] {}));
    }
}

TEST(TaskThread, AdoptedUiThreadRunsItsLoopUntilQuit) {
    auto thread = std::make_shared<TaskThread>(TaskThread::Kind::kUi);
    ASSERT_TRUE(thread->Adopt());
    EXPECT_TRUE(thread->IsCurrent());
    EXPECT_EQ(TaskThread::Current(), thread.get());
    Journal journal;
    ASSERT_TRUE(thread->Post(
        [&] {
            journal.Add("delayed");
            thread->Quit();
        },
        50));
    ASSERT_TRUE(thread->Post([&] { journal.Add("now"); }));
    thread->RunLoop();
    EXPECT_EQ(journal.WaitFor(2), (std::vector<std::string>{"now", "delayed"}));
    thread->Stop();
    EXPECT_EQ(TaskThread::Current(), nullptr);
}

}  // namespace
}  // namespace cef_standin
