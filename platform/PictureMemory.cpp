#include "platform/PictureMemory.h"

#include <sys/mman.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <mutex>
#include <new>
#include <vector>

#include "platform/AvailableMemory.h"

namespace platform {
namespace {

using Clock = std::chrono::steady_clock;

constexpr size_t kHugePage = size_t{2} << 20;
// Room before the pixels for the block's own size; 64 keeps the pixels on a cache line.
constexpr size_t kHeader = 64;
// Two blocks cover a picture and its turned copy; a block unused this long goes back.
constexpr size_t kKeptBlocks = 2;
constexpr auto kKeptFor = std::chrono::seconds(30);
// Nothing is kept when less than this would be left free beside it.
constexpr uint64_t kSpareMemory = uint64_t{512} << 20;

struct Header {
    size_t mapped;  // bytes of the whole mapping, header included; 0 for a heap block
};

struct KeptBlock {
    void* base;
    size_t mapped;
    Clock::time_point since;
};

struct Keeper {
    std::mutex mutex;
    std::vector<KeptBlock> blocks;
};

// Never destroyed: a picture freed by another static's destructor at exit still finds it.
Keeper& TheKeeper() {
    static Keeper* keeper = new Keeper;
    return *keeper;
}

void* MapLargeBlock(size_t mapped) {
    // One huge page more than needed, so the block can start on a huge-page boundary.
    void* raw = mmap(nullptr, mapped + kHugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (raw == MAP_FAILED) return nullptr;
    const uintptr_t first = reinterpret_cast<uintptr_t>(raw);
    const uintptr_t start = (first + kHugePage - 1) & ~(kHugePage - 1);
    if (start > first) munmap(raw, start - first);
    const size_t tail = kHugePage - (start - first);
    if (tail > 0) munmap(reinterpret_cast<void*>(start + mapped), tail);
    madvise(reinterpret_cast<void*>(start), mapped, MADV_HUGEPAGE);  // only a request
    return reinterpret_cast<void*>(start);
}

// Takes out of `blocks` (into `expired`) every block kept past its time.
void TakeExpired(std::vector<KeptBlock>& blocks, std::vector<KeptBlock>& expired) {
    const Clock::time_point now = Clock::now();
    for (auto it = blocks.begin(); it != blocks.end();) {
        if (now - it->since > kKeptFor) {
            expired.push_back(*it);
            it = blocks.erase(it);
        } else {
            ++it;
        }
    }
}

void Unmap(const std::vector<KeptBlock>& blocks) {
    for (const KeptBlock& block : blocks) munmap(block.base, block.mapped);
}

// The smallest kept block that holds `mapped` bytes without wasting more than a quarter of it.
void* TakeKeptBlock(size_t mapped) {
    std::vector<KeptBlock> expired;
    void* found = nullptr;
    {
        Keeper& keeper = TheKeeper();
        std::lock_guard lock(keeper.mutex);
        TakeExpired(keeper.blocks, expired);
        auto best = keeper.blocks.end();
        for (auto it = keeper.blocks.begin(); it != keeper.blocks.end(); ++it) {
            if (it->mapped >= mapped && it->mapped - mapped <= mapped / 4 &&
                (best == keeper.blocks.end() || it->mapped < best->mapped)) {
                best = it;
            }
        }
        if (best != keeper.blocks.end()) {
            found = best->base;
            keeper.blocks.erase(best);
        }
    }
    Unmap(expired);
    return found;
}

// Memory the system has left is worth more than a fault-free next picture. (Pages marked free
// for the kernel instead came back zeroed, faults and all, on the next picture.) The page cache
// counts as left: the kernel hands it out as needed, and on a desktop that has run a while it
// holds most of the memory.
bool MemoryIsShort(size_t mapped) {
    return AvailableMemory() < kSpareMemory + mapped;
}

void KeepBlock(void* base, size_t mapped) noexcept {
    if (MemoryIsShort(mapped)) {
        munmap(base, mapped);
        return;
    }
    std::vector<KeptBlock> expired;
    try {
        Keeper& keeper = TheKeeper();
        std::lock_guard lock(keeper.mutex);
        TakeExpired(keeper.blocks, expired);
        if (keeper.blocks.size() >= kKeptBlocks) {
            expired.push_back(keeper.blocks.front());
            keeper.blocks.erase(keeper.blocks.begin());
        }
        keeper.blocks.push_back({base, mapped, Clock::now()});
    } catch (...) {
        munmap(base, mapped);  // no room to keep it: it simply goes back
    }
    Unmap(expired);
}

}  // namespace

void* AcquirePictureBlock(size_t size) {
    if (size == 0 || size > std::numeric_limits<size_t>::max() / 2) return nullptr;
    void* base = nullptr;
    size_t mapped = 0;
    if (size + kHeader < kLargePictureBlock) {
        base = std::malloc(kHeader + size);
    } else {
        mapped = (kHeader + size + kHugePage - 1) & ~(kHugePage - 1);
        base = TakeKeptBlock(mapped);
        if (!base) base = MapLargeBlock(mapped);
        if (!base) {
            // Short of memory: what is kept for later is worth less than this picture.
            DropKeptPictureBlocks();
            base = MapLargeBlock(mapped);
        }
    }
    if (!base) return nullptr;
    static_cast<Header*>(base)->mapped = mapped;
    return static_cast<uint8_t*>(base) + kHeader;
}

void ReleasePictureBlock(void* block) noexcept {
    if (!block) return;
    void* base = static_cast<uint8_t*>(block) - kHeader;
    const size_t mapped = static_cast<Header*>(base)->mapped;
    if (mapped == 0) {
        std::free(base);
    } else {
        KeepBlock(base, mapped);
    }
}

void DropKeptPictureBlocks() noexcept {
    std::vector<KeptBlock> dropped;
    {
        Keeper& keeper = TheKeeper();
        std::lock_guard lock(keeper.mutex);
        dropped.swap(keeper.blocks);
    }
    Unmap(dropped);
}

size_t KeptPictureBlockCount() noexcept {
    Keeper& keeper = TheKeeper();
    std::lock_guard lock(keeper.mutex);
    return keeper.blocks.size();
}

}  // namespace platform
