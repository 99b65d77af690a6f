#include "core/ui/WindowSurfaceWarmUp.h"

#include <QBackingStore>
#include <QCoreApplication>
#include <QEvent>
#include <QResizeEvent>
#include <QImage>
#include <QSize>
#include <QWidget>
#include <QWindow>

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <thread>
#include <utility>

namespace {

#ifndef MADV_POPULATE_WRITE
constexpr int MADV_POPULATE_WRITE = 23;  // Linux 5.14; older kernels answer EINVAL
#endif

}  // namespace

// The pages are handed out one at a time, so that whoever wants the memory back takes the rest
// itself instead of waiting for a worker a busy desktop keeps off its core: it then waits only
// for a read under way.
struct CPageWarmUp::Pages {
    uintptr_t start = 0;  // the memory's first byte
    uintptr_t first = 0;  // its page's
    size_t count = 0;
    size_t size = 0;
    std::atomic<size_t> next{0};
    std::atomic<size_t> read{0};
    Moments moments;

    void ReadTheRest() {
        for (size_t page = next.fetch_add(1); page < count; page = next.fetch_add(1)) {
            // One read from user space pays what the first paint would have paid, and leaves
            // the pixels as they are.
            // The first page's read stays within the memory: its page may begin before it.
            const uintptr_t at = std::max(first + page * size, start);
            if (moments.insideRead)
                moments.insideRead();
            [[maybe_unused]] const unsigned char byte = *reinterpret_cast<const volatile unsigned char*>(at);
            if (read.fetch_add(1) + 1 == count)
                read.notify_all();
        }
    }
};

namespace {

// The events before which Qt may free or remake the surface of `window` (null once deleted):
// its window hidden, closed or deleted, a new size from the window system (which goes straight
// to a paint), or a paint of a window whose size is not its surface's. A widget's resize event
// only tells the widget: its paint comes later.
bool MayRemakeSurface(const QObject* receiver, const QEvent& event, const QWidget* window, QSize warmed) {
    if (!window)
        return true;
    const bool ofTheWindow = receiver == window || receiver == window->windowHandle();
    switch (event.type()) {
    case QEvent::PlatformSurface:
    case QEvent::Hide:
    case QEvent::Close:
    case QEvent::DeferredDelete:
        return ofTheWindow;
    case QEvent::Resize:
        return receiver == window->windowHandle() && static_cast<const QResizeEvent&>(event).size() != warmed;
    case QEvent::Expose:
    case QEvent::UpdateRequest:
    case QEvent::Paint:
        return window->size() != warmed;
    default:
        return false;
    }
}

}  // namespace

CPageWarmUp::CPageWarmUp(const void* bits, size_t bytes, Moments moments) {
    const long size = ::sysconf(_SC_PAGESIZE);
    if (size <= 0 || !bits || bytes == 0)
        return;
    m_pages = std::make_shared<Pages>();
    m_pages->size = size_t(size);
    m_pages->moments = std::move(moments);
    m_pages->start = reinterpret_cast<uintptr_t>(bits);
    m_pages->first = m_pages->start & ~uintptr_t(size - 1);
    const uintptr_t end = m_pages->start + bytes;
    m_pages->count = (end - m_pages->first + m_pages->size - 1) / m_pages->size;
    // Not joined: what it shares lives as long as it. The kernel maps the range first (cheap);
    // on memory freed meanwhile that fails, or maps another owner's pages, harmlessly.
    std::thread([pages = m_pages, end] {
        ::madvise(reinterpret_cast<void*>(pages->first), end - pages->first, MADV_POPULATE_WRITE);
        pages->ReadTheRest();
    }).detach();
}

CPageWarmUp::~CPageWarmUp() { Join(); }

void CPageWarmUp::Join() {
    if (!m_pages)
        return;
    m_pages->ReadTheRest();
    for (size_t read = m_pages->read.load(); read < m_pages->count; read = m_pages->read.load()) {
        if (m_pages->moments.waitingForRead)
            m_pages->moments.waitingForRead();
        m_pages->read.wait(read);
    }
    m_pages.reset();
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
    m_window = &window;
    m_size = window.size();
    m_pages = std::make_unique<CPageWarmUp>(surface->constBits(), size_t(surface->sizeInBytes()));
    QCoreApplication::instance()->installEventFilter(this);
}

CWindowSurfaceWarmUp::~CWindowSurfaceWarmUp() { End(); }

bool CWindowSurfaceWarmUp::eventFilter(QObject* receiver, QEvent* event) {
    if (!m_pages)
        return false;
    // A paint at the size warmed draws on the same surface: the worker's reads go on beside it.
    if (MayRemakeSurface(receiver, *event, m_window, m_size))
        End();
    return false;
}

void CWindowSurfaceWarmUp::End() {
    if (!m_pages)
        return;
    m_pages.reset();
    QCoreApplication::instance()->removeEventFilter(this);
}
