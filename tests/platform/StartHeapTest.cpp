#include "platform/StartHeap.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace {

// The mapping that holds `address`: its first line in smaps (ending in its name, "[heap]" for
// the heap) and its kernel flags ("VmFlags: rd wr mr ... hg").
struct Mapping {
    std::string head, flags;
};

Mapping MappingOf(const void* address) {
    std::ifstream smaps("/proc/self/smaps");
    const uintptr_t wanted = reinterpret_cast<uintptr_t>(address);
    Mapping found;
    bool inside = false;
    for (std::string line; std::getline(smaps, line);) {
        uintptr_t from = 0, to = 0;
        char dash = 0;
        std::istringstream head(line);
        if (head >> std::hex >> from >> dash >> to && dash == '-' && line.find(':') > line.find(' ')) {
            inside = from <= wanted && wanted < to;
            if (inside)
                found.head = line;
        } else if (inside && line.rfind("VmFlags:", 0) == 0) {
            found.flags = line;
            return found;
        }
    }
    return found;
}

TEST(StartHeap, PictureSizedBlocksComeFromTheHugePagePartOfTheHeap) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer's allocator is not the C library's";
#endif
    const platform::StartHeap heap = platform::GrowStartHeap();
    ASSERT_NE(heap.begin, nullptr);
    ASSERT_GE(static_cast<size_t>(heap.end - heap.begin), platform::kStartHeapReserve / 2);
    const Mapping reserve = MappingOf(heap.begin);
    EXPECT_NE(reserve.flags.find(" hg"), std::string::npos) << reserve.flags;
    // A decoded cover and a window's backing store come from the heap, not from mappings of
    // their own that are faulted in page by page.
    for (const size_t size : {size_t{300} << 10, size_t{4} << 20}) {
        void* block = std::malloc(size);
        const std::string where = MappingOf(block).head;
        EXPECT_NE(where.find("[heap]"), std::string::npos) << size << " bytes in " << where;
        std::free(block);
    }
}

}  // namespace
