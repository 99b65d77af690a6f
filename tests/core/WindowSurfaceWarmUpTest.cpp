#include "core/ui/WindowSurfaceWarmUp.h"

#include <gtest/gtest.h>
#include <QBackingStore>
#include <QImage>
#include <QTest>
#include <QWidget>

#include <sys/mman.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <thread>
#include <vector>

namespace {

const QImage* SurfaceOf(QWidget& window) {
    QBackingStore* store = window.backingStore();
    return store ? dynamic_cast<const QImage*>(store->paintDevice()) : nullptr;
}

// How many of the surface's pages the kernel has mapped.
size_t MappedPages(const QImage& surface, size_t& pages) {
    const long page = ::sysconf(_SC_PAGESIZE);
    const uintptr_t first = reinterpret_cast<uintptr_t>(surface.constBits()) & ~uintptr_t(page - 1);
    const uintptr_t end = reinterpret_cast<uintptr_t>(surface.constBits()) + uintptr_t(surface.sizeInBytes());
    pages = (end - first + uintptr_t(page) - 1) / uintptr_t(page);
    std::vector<unsigned char> resident(pages);
    if (::mincore(reinterpret_cast<void*>(first), end - first, resident.data()) != 0)
        return 0;
    size_t mapped = 0;
    for (unsigned char r : resident) mapped += r & 1;
    return mapped;
}

}  // namespace

// The surface a window's first paint draws on is made, at the window's size, before the window
// is shown, and its memory is mapped by a worker before that paint: the paint keeps it.
TEST(WindowSurfaceWarmUpTest, FirstPaintFindsItsSurfaceMapped) {
    QWidget window;
    window.resize(1280, 1024);
    WarmUpWindowSurface(window);
    const QImage* surface = SurfaceOf(window);
    ASSERT_NE(surface, nullptr);
    ASSERT_FALSE(surface->isNull());
    EXPECT_EQ(surface->size(), window.size() * window.devicePixelRatio());
    size_t pages = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (MappedPages(*surface, pages) < pages && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_EQ(MappedPages(*surface, pages), pages) << "of " << pages << " pages";

    const uchar* warmed = surface->constBits();
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    window.repaint();
    const QImage* painted = SurfaceOf(window);
    ASSERT_NE(painted, nullptr);
    EXPECT_EQ(painted->constBits(), warmed) << "the first paint made a surface of its own";
}
