/*
 * Allocates picture buffers of 8 MiB or more itself and asks the kernel to back them with huge
 * pages, while smaller pictures come from QImage's own allocation. LargeImage works out the row
 * size QImage would use and, only when the whole buffer reaches that size, mallocs the block,
 * advises it and hands it to QImage together with a cleanup that frees it.
 */
#include "editor/LargeBlocks.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>

namespace {

// Below this a block is served from the heap's reused pages anyway.
constexpr size_t kLargeBlock = size_t{8} << 20;

}  // namespace

void AdviseHugePages(void* block, size_t size) {
    if (!block || size < kLargeBlock)
        return;
    const uintptr_t page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
    // Only whole pages inside the block can be advised, so begin rounds up and end rounds down:
    // with 4096-byte pages, a block at 0x1010 of 0x800000 bytes gives 0x2000 to 0x801000.
    const uintptr_t begin = (reinterpret_cast<uintptr_t>(block) + page - 1) & ~(page - 1);
    const uintptr_t end = (reinterpret_cast<uintptr_t>(block) + size) & ~(page - 1);
    if (end > begin)
        madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);  // only a request
}

QImage LargeImage(int width, int height, QImage::Format format) {
    if (width <= 0 || height <= 0)
        return {};
    const int depth = QImage(1, 1, format).depth();
    // Rows are padded to whole 32-bit words, as QImage lays them out: width 3 at depth 24 gives
    // (72 + 31) / 32 = 3 words, which is 12 bytes.
    const qsizetype bytesPerLine = ((qsizetype(width) * depth + 31) / 32) * 4;
    const size_t size = size_t(bytesPerLine) * size_t(height);
    if (size < kLargeBlock)
        return QImage(width, height, format);
    void* block = std::malloc(size);
    if (!block)
        return {};
    AdviseHugePages(block, size);
    // QImage does not copy this block, and it calls the cleanup once its last copy of the picture
    // is gone, so the block is freed there and nowhere else.
    return QImage(static_cast<uchar*>(block), width, height, bytesPerLine, format,
                  [](void* pixels) { std::free(pixels); }, block);
}
