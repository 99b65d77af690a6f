#include "core/ui/WindowSurfaceWarmUp.h"

#include <gtest/gtest.h>
#include <QBackingStore>
#include <QImage>
#include <QTest>
#include <QWidget>

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include "tests/common/Gate.h"
#include "tests/common/MappedPages.h"

namespace {

const QImage* SurfaceOf(QWidget& window) {
    QBackingStore* store = window.backingStore();
    return store ? dynamic_cast<const QImage*>(store->paintDevice()) : nullptr;
}

// Notes at each paint whether the warm-up was over by then.
class PaintProbe : public QWidget {
public:
    std::function<bool()> over;
    int paints = 0, paintsWhileWarming = 0;

protected:
    void paintEvent(QPaintEvent*) override {
        ++paints;
        if (over && !over())
            ++paintsWhileWarming;
    }
};

}  // namespace

// The surface a window's first paint draws on is made, at the window's size, before the window
// is shown, and its memory is mapped by a worker before that paint: the paint keeps it.
TEST(WindowSurfaceWarmUpTest, FirstPaintFindsItsSurfaceMapped) {
    QWidget window;
    window.resize(1280, 1024);
    CWindowSurfaceWarmUp warmUp(window);
    const QImage* surface = SurfaceOf(window);
    ASSERT_NE(surface, nullptr);
    ASSERT_FALSE(surface->isNull());
    EXPECT_EQ(surface->size(), window.size() * window.devicePixelRatio());
    size_t pages = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (testenv::MappedPages(*surface, pages) < pages && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_EQ(testenv::MappedPages(*surface, pages), pages) << "of " << pages << " pages";

    const uchar* warmed = surface->constBits();
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    window.repaint();
    const QImage* painted = SurfaceOf(window);
    ASSERT_NE(painted, nullptr);
    EXPECT_EQ(painted->constBits(), warmed) << "the first paint made a surface of its own";
}

// The worker reads memory Qt owns: nothing that may free it (a paint remaking the surface at a
// new size, a close) runs before the worker was waited for; a paint at the size warmed draws on
// the same surface and does not wait.
TEST(WindowSurfaceWarmUpTest, TheWorkerIsWaitedForBeforeTheSurfaceMayGo) {
    for (const bool resized : {true, false}) {
        PaintProbe window;
        window.resize(1280, 1024);
        CWindowSurfaceWarmUp warmUp(window);
        window.over = [&] { return warmUp.Over(); };
        ASSERT_FALSE(warmUp.Over());
        if (resized)
            window.resize(640, 480);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        window.repaint();
        EXPECT_GT(window.paints, 0);
        if (resized) {
            EXPECT_EQ(window.paintsWhileWarming, 0);
        } else {
            EXPECT_EQ(window.paintsWhileWarming, window.paints) << "a paint at the size warmed waited";
            window.close();
        }
        EXPECT_TRUE(warmUp.Over()) << (resized ? "resized" : "closed");
    }
}

// Whoever ends a warm-up reads the pages left itself, but a page the worker is reading as it ends
// is the worker's: the memory may go only once that read is over, also where the worker is kept
// off its core inside it. Both ways of ending wait: Join and the destructor.
TEST(WindowSurfaceWarmUpTest, WhoeverEndsAWarmUpWaitsForAReadUnderWay) {
    const size_t page = size_t(sysconf(_SC_PAGESIZE));
    // Never freed: where the ender does not wait, the held worker reads it after the case.
    static std::vector<unsigned char>* const memory = new std::vector<unsigned char>(16 * page);
    for (const bool byDestruction : {false, true}) {
        // Shared with the worker, which may outlive the case where the ender does not wait.
        struct Held {
            testenv::Gate workerInsideARead;
            std::atomic<bool> waitedWhileHeld{false};
        };
        const auto held = std::make_shared<Held>();
        const std::thread::id ender = std::this_thread::get_id();
        CPageWarmUp::Moments moments;
        moments.insideRead = [held, ender] {
            if (std::this_thread::get_id() != ender && !held->workerInsideARead.Reached())
                held->workerInsideARead.Reach();
        };
        moments.waitingForRead = [held] {
            if (!held->workerInsideARead.IsOpen()) {
                held->waitedWhileHeld = true;
                held->workerInsideARead.Open();
            }
        };
        auto warmUp = std::make_unique<CPageWarmUp>(memory->data(), memory->size(), moments);
        ASSERT_TRUE(held->workerInsideARead.WaitReached());
        if (byDestruction)
            warmUp.reset();
        else
            warmUp->Join();
        EXPECT_TRUE(held->waitedWhileHeld) << (byDestruction ? "destroyed" : "joined") << " while the worker was reading";
        held->workerInsideARead.Open();
    }
}
