#include "tests/organizer/GuiThreadForeignFrees.h"

#include <pthread.h>

#include <atomic>
#include <cstdlib>

namespace {

std::atomic<bool> g_watchingFrees{false};
pthread_t g_freeingGuiThread;
std::atomic<size_t> g_foreignFrees{0};

// The sizes glibc's per-thread cache of freed chunks holds, and more of each than it keeps.
constexpr int kCachedSizes = 64, kHeldOfEach = 16;
void* g_held[kCachedSizes][kHeldOfEach];

// The GUI thread's cache may hold chunks of other threads freed here before (by other tests),
// which it hands out again as its own: they are taken out of the way while the frees are counted.
void HoldCachedChunks() {
    for (int size = 0; size < kCachedSizes; ++size)
        for (void*& chunk : g_held[size]) chunk = malloc(16 * static_cast<size_t>(size) + 24);
}

void ReleaseCachedChunks() {
    for (auto& ofSize : g_held)
        for (void*& chunk : ofSize) {
            free(chunk);
            chunk = nullptr;
        }
}

}  // namespace

#if defined(__SANITIZE_ADDRESS__)

bool CGuiThreadForeignFrees::Counting() { return false; }

#else

bool CGuiThreadForeignFrees::Counting() { return true; }

// The C library's free under its own name; the program's `free` below stands in for it in every
// library the program loads.
extern "C" void __libc_free(void* memory);

extern "C" void free(void* memory) {
    if (memory && g_watchingFrees.load(std::memory_order_relaxed) && pthread_equal(pthread_self(), g_freeingGuiThread)) {
        // glibc keeps a chunk's size before it, with two flags in its low bits: mapped on its own
        // (freed without an arena) and from an arena other than the main one. The GUI thread is the
        // program's first and allocates from the main arena; other threads get arenas of their own.
        const size_t header = static_cast<const size_t*>(memory)[-1];
        constexpr size_t kMapped = 0x2, kNonMainArena = 0x4;
        if ((header & kMapped) == 0 && (header & kNonMainArena) != 0)
            ++g_foreignFrees;
    }
    __libc_free(memory);
}

#endif

CGuiThreadForeignFrees::CGuiThreadForeignFrees() {
    HoldCachedChunks();
    g_freeingGuiThread = pthread_self();
    g_foreignFrees = 0;
    g_watchingFrees = true;
}

CGuiThreadForeignFrees::~CGuiThreadForeignFrees() {
    g_watchingFrees = false;
    ReleaseCachedChunks();
}

size_t CGuiThreadForeignFrees::Count() const { return g_foreignFrees; }
