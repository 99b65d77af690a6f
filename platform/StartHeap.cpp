#include "platform/StartHeap.h"

#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>

namespace platform {
namespace {

constexpr uintptr_t kHugePage = uintptr_t{2} << 20;

StartHeap GrowHeapOnce() {
    // mallopt answers 0 when the allocator is not the C library's.
    if (mallopt(M_MMAP_THRESHOLD, static_cast<int>(kHeapServedBlock)) == 0)
        return {};
    // Freed blocks stay with the program rather than going back at the heap's top each time.
    mallopt(M_TRIM_THRESHOLD, static_cast<int>(2 * kStartHeapReserve));
    // All threads share the one heap: a worker's picture buffers land in the huge pages too.
    mallopt(M_ARENA_MAX, 1);
    mallopt(M_TOP_PAD, static_cast<int>(kStartHeapReserve));
    const uintptr_t before = reinterpret_cast<uintptr_t>(sbrk(0));
    // A block larger than what is left at the heap's top makes it grow, by the block and the
    // reserve; it is given back at once.
    void* volatile grow = std::malloc(kHugePage);
    std::free(grow);
    mallopt(M_TOP_PAD, 128 << 10);  // the C library's own default
    const uintptr_t after = reinterpret_cast<uintptr_t>(sbrk(0));
    const uintptr_t begin = (before + kHugePage - 1) & ~(kHugePage - 1);
    const uintptr_t end = after & ~(kHugePage - 1);
    if (end <= begin || madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE) != 0)
        return {};
    return {reinterpret_cast<const char*>(begin), reinterpret_cast<const char*>(end)};
}

}  // namespace

StartHeap GrowStartHeap() {
    static const StartHeap grown = GrowHeapOnce();
    return grown;
}

}  // namespace platform
