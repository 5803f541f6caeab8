// The allocation tracker the tests share: its count of live blocks through
// many allocations and deletions in any order, and the blocks it watches.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "allocation_tracker.h"

namespace {

TEST(AllocationTracker, CountsEveryLiveBlockWhateverTheOrderOfDeletion) {
    std::vector<int*> blocks;
    blocks.reserve(50000);
    // Counted with nothing else in between: the test framework allocates too.
    const long before = LiveHeapBlocks();
    for (int i = 0; i < 50000; ++i) blocks.push_back(new int(i));
    const long allMade = LiveHeapBlocks();
    std::shuffle(blocks.begin(), blocks.end(), std::mt19937(7));
    for (size_t i = 0; i < blocks.size(); i += 2) {
        delete blocks[i];
        blocks[i] = nullptr;
    }
    const long halfDeleted = LiveHeapBlocks();
    for (int* block : blocks) delete block;
    const long allDeleted = LiveHeapBlocks();

    EXPECT_EQ(before + 50000, allMade);
    EXPECT_EQ(before + 25000, halfDeleted);
    EXPECT_EQ(before, allDeleted);
}

TEST(AllocationTracker, ArraysAndSizedDeletionsCount) {
    const long before = LiveHeapBlocks();
    auto* array = new char[100];
    auto owned = std::make_unique<std::string>(200, 'x');
    const long made = LiveHeapBlocks();
    delete[] array;
    owned.reset();
    const long deleted = LiveHeapBlocks();
    EXPECT_EQ(before + 3, made) << "the array, the string and its characters";
    EXPECT_EQ(before, deleted);
}

TEST(AllocationTracker, WatchesABlockUntilItIsDeleted) {
    const long watchedBefore = WatchedBlocks();
    auto* first = new std::string("first");
    auto* second = new std::string("second");
    EXPECT_TRUE(WatchBlock(first));
    EXPECT_TRUE(WatchBlock(first)) << "watched once, however often it is asked";
    EXPECT_TRUE(IsWatched(first));
    EXPECT_FALSE(IsWatched(second));
    EXPECT_EQ(watchedBefore + 1, WatchedBlocks());

    delete first;
    EXPECT_FALSE(IsWatched(first));
    EXPECT_EQ(watchedBefore, WatchedBlocks());
    // A block made where a watched one was is not watched.
    auto* again = new std::string("again");
    EXPECT_FALSE(IsWatched(again));
    delete again;
    delete second;
}

TEST(AllocationTracker, WatchesOnlyLiveBlocksOfItsOperatorNew) {
    int onStack = 0;
    EXPECT_FALSE(WatchBlock(&onStack));
    EXPECT_FALSE(WatchBlock(nullptr));
    auto* gone = new int(1);
    delete gone;
    EXPECT_FALSE(WatchBlock(gone));
    EXPECT_FALSE(IsWatched(&onStack));
}

TEST(AllocationTracker, PayloadIsAWatchedString) {
    const WPARAM payload = NewWatchedPayload("text");
    auto* text = reinterpret_cast<std::string*>(payload);
    EXPECT_EQ("text", *text);
    EXPECT_TRUE(IsWatched(text));
    delete text;
    EXPECT_FALSE(IsWatched(text));
}

}  // namespace
