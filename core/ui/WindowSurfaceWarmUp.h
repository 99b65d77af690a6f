#pragma once
// The first paint of a large window writes every byte of its surface, memory the program has
// never touched. On a virtual machine the first access from user space to each fresh page costs
// about 6 us even after the kernel mapped it (20 ms for a maximized 1280 x 1024 window), on the
// user-interface thread, in the middle of the first frame; a second access costs nothing. A
// worker maps the pages and reads a byte of each while the thread goes on, so that the first
// paint finds them warm. The worker reads memory it does not own: whoever may free the memory
// waits for it first.

#include <QObject>
#include <QPointer>
#include <QSize>
#include <QWidget>

#include <cstddef>
#include <functional>
#include <memory>

// Warms `bytes` bytes from `bits` on a worker. The contents stay as they are, so the owner may
// write them meanwhile; it must not free them before Join() (the destructor joins), which reads
// what the worker has not read yet itself and waits only for a read under way.
class CPageWarmUp {
public:
    // For tests: the moments a thread may be kept off its core at. `insideRead` runs on the
    // reading thread (the worker or the one ending the warm-up) inside each page's read,
    // `waitingForRead` on the ending thread each time before it waits for a read under way.
    struct Moments {
        std::function<void()> insideRead;
        std::function<void()> waitingForRead;
    };

    CPageWarmUp(const void* bits, size_t bytes, Moments moments = {});
    ~CPageWarmUp();
    CPageWarmUp(const CPageWarmUp&) = delete;
    CPageWarmUp& operator=(const CPageWarmUp&) = delete;

    void Join();

private:
    struct Pages;
    std::shared_ptr<Pages> m_pages;
};

// Makes the surface of `window` (a top-level widget about to be shown) at its present size now
// and warms its pages. Qt frees or remakes the surface only when it hides, closes, deletes or
// resizes the window, or paints it at a size that changed: the first such event waits for the
// worker (an event filter on the application) and the warm-up is over. A paint at the size
// warmed goes on beside the worker, which only reads. Where the surface is made again at another
// size (a window manager's frame) the work was merely spent.
class CWindowSurfaceWarmUp : public QObject {
public:
    explicit CWindowSurfaceWarmUp(QWidget& window);
    ~CWindowSurfaceWarmUp() override;

    // The worker was waited for.
    bool Over() const { return !m_pages; }

protected:
    bool eventFilter(QObject* receiver, QEvent* event) override;

private:
    void End();

    QPointer<QWidget> m_window;
    QSize m_size;  // the surface's
    std::unique_ptr<CPageWarmUp> m_pages;
};
