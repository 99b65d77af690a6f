#pragma once
// Counts what the GUI thread frees of memory another thread allocated, while one lives. Such a
// free takes the lock of the allocating thread's malloc arena: when that thread runs niced and
// is kept off its core while it holds the lock in an allocation of its own, the window waits for
// it. The test program defines `free` itself, so every library's frees pass here. Under the
// address sanitizer, whose allocator owns `free`, nothing is counted.

#include <cstddef>

class CGuiThreadForeignFrees {
public:
    CGuiThreadForeignFrees();  // on the GUI thread
    ~CGuiThreadForeignFrees();
    CGuiThreadForeignFrees(const CGuiThreadForeignFrees&) = delete;
    CGuiThreadForeignFrees& operator=(const CGuiThreadForeignFrees&) = delete;

    // False where the frees cannot be seen (a sanitizer's allocator).
    static bool Counting();
    size_t Count() const;
};
