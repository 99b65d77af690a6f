/*
 * Builds a QImage whose rows are padded to 32 bits, putting the pixels in a platform picture block
 * once the buffer reaches kLargePictureBlock bytes and in QImage's own memory below that.
 */
#include "editor/image/LargeBlocks.h"

#include "platform/PictureMemory.h"

QImage LargeImage(int width, int height, QImage::Format format) {
    if (width <= 0 || height <= 0)
        return {};
    const int depth = QImage(1, 1, format).depth();
    // Rows are rounded up to whole 32-bit words: width 3 at depth 24 gives (72 + 31) / 32 * 4 = 12
    // bytes.
    const qsizetype bytesPerLine = ((qsizetype(width) * depth + 31) / 32) * 4;
    const size_t size = size_t(bytesPerLine) * size_t(height);
    if (size < platform::kLargePictureBlock)
        return QImage(width, height, format);
    void* block = platform::AcquirePictureBlock(size);
    if (!block)
        return {};
    // The cleanup function returns the block through ReleasePictureBlock when QImage lets go of
    // the pixels.
    return QImage(static_cast<uchar*>(block), width, height, bytesPerLine, format,
                  [](void* pixels) { platform::ReleasePictureBlock(pixels); }, block);
}
