#include "core/ui/WindowSurfaceWarmUp.h"

#include <QBackingStore>
#include <QImage>
#include <QSize>
#include <QWidget>

#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <thread>

namespace {

#ifndef MADV_POPULATE_WRITE
constexpr int MADV_POPULATE_WRITE = 23;  // Linux 5.14; older kernels answer EINVAL
#endif

}  // namespace

void WarmUpWindowSurface(QWidget& window) {
    if (!window.isWindow())
        return;
    window.winId();  // the native window, and with it the surface's store
    QBackingStore* store = window.backingStore();
    if (!store)
        return;
    // The size the first paint asks for: made now, the paint keeps it.
    if (store->size() != window.size())
        store->resize(window.size());
    const QImage* surface = dynamic_cast<const QImage*>(store->paintDevice());
    if (!surface || surface->isNull())
        return;
    WarmUpPages(surface->constBits(), size_t(surface->sizeInBytes()));
}

void WarmUpPages(const void* bits, size_t bytes) {
    const long page = ::sysconf(_SC_PAGESIZE);
    if (page <= 0 || !bits || bytes == 0)
        return;
    const uintptr_t first = reinterpret_cast<uintptr_t>(bits) & ~uintptr_t(page - 1);
    const uintptr_t end = reinterpret_cast<uintptr_t>(bits) + bytes;
    // Only the kernel touches the range, and only to map it: the pixels stay as they are, so the
    // paint may start meanwhile. Not waited for: the thread ends with the call, and a program
    // ending first ends it.
    std::thread([first, end] { ::madvise(reinterpret_cast<void*>(first), end - first, MADV_POPULATE_WRITE); })
        .detach();
}
