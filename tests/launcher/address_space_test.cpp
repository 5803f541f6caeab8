// The address space a 32-bit program linked as the launcher is gets: its
// image is large-address-aware, so it can hold more than 2 GiB of address
// space and use addresses above 2 GiB.
#include <windows.h>

#include <cstdint>
#include <vector>

#include "gtest/gtest.h"

namespace {

constexpr std::uint64_t kTwoGiB = 2ull << 30;

// Every block reserved by a test, released when it ends.
class Reservations {
  public:
    ~Reservations() {
        for (void* block : blocks_) VirtualFree(block, 0, MEM_RELEASE);
    }

    // Reserves blocks of |size| bytes until none is left, then smaller ones
    // down to 1 MiB; returns the bytes reserved.
    std::uint64_t ReserveAll(SIZE_T size) {
        std::uint64_t total = 0;
        for (; size >= (1u << 20); size /= 2) {
            while (void* block = VirtualAlloc(nullptr, size, MEM_RESERVE, PAGE_NOACCESS)) {
                blocks_.push_back(block);
                total += size;
            }
        }
        return total;
    }

    const std::vector<void*>& blocks() const { return blocks_; }

  private:
    std::vector<void*> blocks_;
};

std::uintptr_t Address(const void* p) { return reinterpret_cast<std::uintptr_t>(p); }

TEST(AddressSpace, TheImageIsLargeAddressAware) {
    const auto* base = reinterpret_cast<const BYTE*>(GetModuleHandleW(nullptr));
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
    const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
    EXPECT_EQ(nt->FileHeader.Machine, IMAGE_FILE_MACHINE_I386);
    EXPECT_NE(nt->FileHeader.Characteristics & IMAGE_FILE_LARGE_ADDRESS_AWARE, 0);
}

TEST(AddressSpace, TheUserSpaceIsLargerThanTwoGiB) {
    MEMORYSTATUSEX status{};
    status.dwLength = sizeof(status);
    ASSERT_TRUE(GlobalMemoryStatusEx(&status));
    EXPECT_GT(status.ullTotalVirtual, kTwoGiB);
    SYSTEM_INFO info{};
    GetSystemInfo(&info);
    EXPECT_GE(Address(info.lpMaximumApplicationAddress), kTwoGiB);
}

TEST(AddressSpace, MoreThanTwoGiBAreHeldAndTheHighAddressesHoldData) {
    Reservations reservations;
    const std::uint64_t total = reservations.ReserveAll(64u << 20);
    EXPECT_GT(total, kTwoGiB + (256ull << 20));

    // A page committed at the start of each block above 2 GiB keeps what is
    // written to it.
    int high = 0;
    const auto& blocks = reservations.blocks();
    for (size_t i = 0; i < blocks.size(); ++i) {
        if (Address(blocks[i]) < kTwoGiB) continue;
        auto* page =
            static_cast<std::uint32_t*>(VirtualAlloc(blocks[i], 4096, MEM_COMMIT, PAGE_READWRITE));
        ASSERT_NE(page, nullptr) << "at " << blocks[i];
        page[0] = static_cast<std::uint32_t>(Address(page));
        page[1023] = static_cast<std::uint32_t>(i);
        ++high;
    }
    EXPECT_GT(high, 0) << "no block above 2 GiB";
    for (size_t i = 0; i < blocks.size(); ++i) {
        if (Address(blocks[i]) < kTwoGiB) continue;
        const auto* page = static_cast<const std::uint32_t*>(blocks[i]);
        EXPECT_EQ(page[0], static_cast<std::uint32_t>(Address(page)));
        EXPECT_EQ(page[1023], static_cast<std::uint32_t>(i));
    }
}

TEST(AddressSpace, TopDownAllocationsLieAboveTwoGiB) {
    void* block =
        VirtualAlloc(nullptr, 1 << 20, MEM_RESERVE | MEM_COMMIT | MEM_TOP_DOWN, PAGE_READWRITE);
    ASSERT_NE(block, nullptr);
    EXPECT_GE(Address(block), kTwoGiB);
    static_cast<char*>(block)[0] = 1;
    VirtualFree(block, 0, MEM_RELEASE);
}

}  // namespace
