#include "core/ui/WindowSurfaceWarmUp.h"

#include <QBackingStore>
#include <QCoreApplication>
#include <QEvent>
#include <QImage>
#include <QSize>
#include <QWidget>
#include <QWindow>

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>

namespace {

#ifndef MADV_POPULATE_WRITE
constexpr int MADV_POPULATE_WRITE = 23;  // Linux 5.14; older kernels answer EINVAL
#endif

void WarmPages(uintptr_t first, uintptr_t end, long page) {
    // The kernel maps the range (cheap), then one read from user space per page pays what the
    // first paint would have paid. Reading leaves the pixels as they are.
    ::madvise(reinterpret_cast<void*>(first), end - first, MADV_POPULATE_WRITE);
    unsigned char sum = 0;
    for (uintptr_t at = first; at < end; at += uintptr_t(page))
        sum += *reinterpret_cast<const volatile unsigned char*>(at);
    [[maybe_unused]] volatile unsigned char keep = sum;
}

// The events before which Qt may free or remake a window's surface.
bool MayRemakeSurfaces(const QObject* receiver, const QEvent& event) {
    switch (event.type()) {
    case QEvent::Expose:
    case QEvent::UpdateRequest:
    case QEvent::Paint:
    case QEvent::PlatformSurface:
    case QEvent::Hide:
    case QEvent::Close:
    case QEvent::DeferredDelete:
        return true;
    case QEvent::Resize:
        // A window's new size from the window system; a widget's resize event before it is shown
        // only tells the widget.
        return receiver->isWindowType();
    default:
        return false;
    }
}

}  // namespace

CPageWarmUp::CPageWarmUp(const void* bits, size_t bytes) {
    const long page = ::sysconf(_SC_PAGESIZE);
    if (page <= 0 || !bits || bytes == 0)
        return;
    const uintptr_t first = reinterpret_cast<uintptr_t>(bits) & ~uintptr_t(page - 1);
    const uintptr_t end = reinterpret_cast<uintptr_t>(bits) + bytes;
    m_worker = std::thread(WarmPages, first, end, page);
}

CPageWarmUp::~CPageWarmUp() { Join(); }

void CPageWarmUp::Join() {
    if (m_worker.joinable())
        m_worker.join();
}

CWindowSurfaceWarmUp::CWindowSurfaceWarmUp(QWidget& window) {
    if (!window.isWindow() || !QCoreApplication::instance())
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
    m_pages = std::make_unique<CPageWarmUp>(surface->constBits(), size_t(surface->sizeInBytes()));
    QCoreApplication::instance()->installEventFilter(this);
}

CWindowSurfaceWarmUp::~CWindowSurfaceWarmUp() { End(); }

bool CWindowSurfaceWarmUp::eventFilter(QObject* receiver, QEvent* event) {
    if (m_pages && MayRemakeSurfaces(receiver, *event))
        End();
    return false;
}

void CWindowSurfaceWarmUp::End() {
    if (!m_pages)
        return;
    m_pages.reset();
    QCoreApplication::instance()->removeEventFilter(this);
}
