#pragma once
// The heap a program starts with. Where a first write to a fresh 4 KB page costs the kernel
// about 10 µs (as under a virtual machine's paging), a start that builds a main window pays more
// for its page faults than for its work: every picture buffer of a few hundred kilobytes is a
// mapping of its own, faulted in page by page and unmapped again when freed. A program calls
// GrowStartHeap first thing in `main`, before any thread: the heap then grows once by a reserve
// asked for in transparent huge pages (a fault per 2 MB), and blocks up to the size of a
// picture come from it and return to it, so a freed buffer's pages serve the next one.

#include <cstddef>

namespace platform {

// How much the heap grows at once, and the largest block the heap still serves itself.
inline constexpr size_t kStartHeapReserve = size_t{64} << 20;
inline constexpr size_t kHeapServedBlock = size_t{32} << 20;

struct StartHeap {
    const char* begin = nullptr;  // the part asked for in huge pages; empty when none
    const char* end = nullptr;
};

// Sets the heap up as above, once (a later call answers the first's result), and tells where
// the huge-page part lies. Nothing changes under an allocator other than the C library's own
// (a sanitizer's).
StartHeap GrowStartHeap();

}  // namespace platform
