#include "allocation_tracker.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <new>

namespace {

// The live blocks in an open-addressing table with linear probing, which
// allocates nothing itself. It always keeps an empty slot, where every search
// for a block it does not hold ends.
constexpr unsigned kSlotBits = 18;
constexpr std::size_t kSlots = std::size_t{1} << kSlotBits;

// A block's address: the table never reads the block itself.
using Address = std::uintptr_t;

struct Slot {
    Address block;  // 0: the slot is empty
    bool watched;
};

Slot slots[kSlots];
long liveBlocks = 0;
long watchedBlocks = 0;
// A lock that needs no constructor and no destructor: operator new and
// delete are called before the program's static objects are made and after
// they are gone.
SRWLOCK slotsLock = SRWLOCK_INIT;

class SlotsGuard {
  public:
    SlotsGuard() { AcquireSRWLockExclusive(&slotsLock); }
    ~SlotsGuard() { ReleaseSRWLockExclusive(&slotsLock); }
    SlotsGuard(const SlotsGuard&) = delete;
    SlotsGuard& operator=(const SlotsGuard&) = delete;
};

std::size_t Next(std::size_t slot) { return (slot + 1) & (kSlots - 1); }

// Fibonacci hashing spreads the blocks' aligned addresses over the table.
std::size_t Home(Address block) {
    return static_cast<std::size_t>((std::uint64_t{block} * 0x9E3779B97F4A7C15ull) >>
                                    (64 - kSlotBits));
}

// The slot holding block, or the empty slot where the search for it ends.
std::size_t Find(Address block) {
    std::size_t slot = Home(block);
    while (slots[slot].block != 0 && slots[slot].block != block) slot = Next(slot);
    return slot;
}

void Remember(Address block) {
    const SlotsGuard guard;
    if (static_cast<std::size_t>(liveBlocks) + 2 > kSlots) {
        std::fputs("allocation_tracker: more live blocks than the table holds\n", stderr);
        std::abort();
    }
    slots[Find(block)] = Slot{block, false};
    ++liveBlocks;
}

// Empties the slot hole, moving back each later block of its run that may
// stand there, so that every block stays reachable from its home slot.
void Vacate(std::size_t hole) {
    for (std::size_t slot = Next(hole); slots[slot].block != 0; slot = Next(slot)) {
        const std::size_t home = Home(slots[slot].block);
        const bool homeAfterHole =
            hole <= slot ? hole < home && home <= slot : hole < home || home <= slot;
        if (!homeAfterHole) {
            slots[hole] = slots[slot];
            hole = slot;
        }
    }
    slots[hole] = Slot{0, false};
}

void Forget(Address block) {
    const SlotsGuard guard;
    const std::size_t slot = Find(block);
    if (slots[slot].block == 0) return;
    if (slots[slot].watched) --watchedBlocks;
    --liveBlocks;
    Vacate(slot);
}

void* Allocate(std::size_t size) {
    void* block = std::malloc(size == 0 ? 1 : size);
    if (block == nullptr) throw std::bad_alloc();
    Remember(reinterpret_cast<Address>(block));
    return block;
}

void Release(void* block) {
    if (block == nullptr) return;
    Forget(reinterpret_cast<Address>(block));
    std::free(block);
}

}  // namespace

long LiveHeapBlocks() {
    const SlotsGuard guard;
    return liveBlocks;
}

bool WatchBlock(const void* block) {
    const SlotsGuard guard;
    if (block == nullptr) return false;
    Slot& slot = slots[Find(reinterpret_cast<Address>(block))];
    if (slot.block == 0) return false;
    if (!slot.watched) ++watchedBlocks;
    slot.watched = true;
    return true;
}

bool IsWatched(const void* block) {
    const SlotsGuard guard;
    if (block == nullptr) return false;
    const Slot& slot = slots[Find(reinterpret_cast<Address>(block))];
    return slot.block != 0 && slot.watched;
}

long WatchedBlocks() {
    const SlotsGuard guard;
    return watchedBlocks;
}

WPARAM NewWatchedPayload(const std::string& text) {
    auto* payload = new std::string(text);
    WatchBlock(payload);
    return reinterpret_cast<WPARAM>(payload);
}

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void operator delete(void* block) noexcept { Release(block); }
void operator delete[](void* block) noexcept { Release(block); }
void operator delete(void* block, std::size_t) noexcept { Release(block); }
void operator delete[](void* block, std::size_t) noexcept { Release(block); }
