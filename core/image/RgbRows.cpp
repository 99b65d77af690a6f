/*
 * Allocates picture buffers within the size cap and converts RGB rows between the unpadded and
 * 4-byte-padded layouts. It also flips row order and swaps red with blue in place, each working on
 * whole rows given by width and row count.
 */
#include "core/image/RgbRows.h"

#include "core/image/ImageLimits.h"

#include <algorithm>
#include <cstring>

RgbBuffer AllocateImageBuffer(uint64_t size) {
    // Four bytes for every pixel of the largest picture is the most any caller needs.
    if (size == 0 || size > imagelimits::kMaxPixels * 4 + 4 * imagelimits::kMaxSide) return {};
    return RgbBuffer(static_cast<uint8_t*>(platform::AcquirePictureBlock(static_cast<size_t>(size))));
}

RgbBuffer StripRowPadding(const uint8_t* rows, UINT width, UINT sourceRowLength, UINT rowCount) {
    uint64_t rowBytes = uint64_t{width} * 3;
    // A source row shorter than width × 3 bytes is refused with null.
    if (!rows || rowBytes > sourceRowLength) return {};
    RgbBuffer out = AllocateImageBuffer(rowBytes * rowCount);
    if (!out) return out;
    for (UINT r = 0; r < rowCount; ++r) {
        std::memcpy(out.get() + r * rowBytes, rows + uint64_t{r} * sourceRowLength, rowBytes);
    }
    return out;
}

RgbBuffer MakeDwordAlignedRows(const uint8_t* buffer, UINT width, UINT rowCount, UINT& rowLength) {
    // Width 5 gives (120 + 31) / 32 × 4 = 16 bytes: 15 of pixels and 1 of padding. rowLength is
    // set even when the buffer is null.
    rowLength = AlignedRowLength(width);
    if (!buffer) return {};
    RgbBuffer out = AllocateImageBuffer(uint64_t{rowLength} * rowCount);
    if (!out) return out;
    uint64_t rowBytes = uint64_t{width} * 3;
    for (UINT r = 0; r < rowCount; ++r) {
        uint8_t* target = out.get() + uint64_t{r} * rowLength;
        std::memcpy(target, buffer + r * rowBytes, rowBytes);
        // Padding is part of the DIB that gets written to files: keep it deterministic.
        std::memset(target + rowBytes, 0, rowLength - rowBytes);
    }
    return out;
}

BOOL FlipRowsVertically(uint8_t* buffer, UINT rowLength, UINT rowCount) {
    if (!buffer) return FALSE;
    // With an odd row count the middle row stays where it is.
    for (UINT i = 0; i < rowCount / 2; ++i) {
        std::swap_ranges(buffer + uint64_t{i} * rowLength, buffer + uint64_t{i + 1} * rowLength,
                         buffer + uint64_t{rowCount - 1 - i} * rowLength);
    }
    return TRUE;
}

BOOL SwapRedBlue(uint8_t* buffer, UINT width, UINT rowCount) {
    if (!buffer) return FALSE;
    uint64_t pixels = uint64_t{width} * rowCount;
    // Walks width × rowCount pixels as one run, so the rows must be unpadded.
    for (uint64_t i = 0; i < pixels; ++i) std::swap(buffer[i * 3], buffer[i * 3 + 2]);
    return TRUE;
}
