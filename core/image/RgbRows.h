#pragma once
// The RGB buffer (3 bytes a pixel as red, green, blue; rows top-down, unpadded) and the row
// helpers that turn it into the pixel part of a 24-bit bottom-up DIB and back.

#include "platform/PictureMemory.h"
#include "platform/wintypes.h"

#include <cstddef>
#include <cstdint>
#include <memory>

struct RgbBufferRelease {
    void operator()(uint8_t* block) const noexcept { platform::ReleasePictureBlock(block); }
};
// A photo-sized buffer goes back to be reused by the next picture (platform/PictureMemory.h).
using RgbBuffer = std::unique_ptr<uint8_t[], RgbBufferRelease>;

// A buffer of `size` bytes, or null when the size is 0 or beyond what a picture may take, or
// memory is short. Never throws. Its bytes are unspecified (a reused buffer still holds an
// earlier picture): the caller writes every byte it hands on.
RgbBuffer AllocateImageBuffer(uint64_t size);

// Bytes of a 24-bit row padded to a multiple of 4.
inline UINT AlignedRowLength(UINT width) { return ((24 * width + 31) / 32) * 4; }

// A new unpadded buffer (width × 3 bytes a row) with the first width × 3 bytes of every source
// row; null when the source is null or memory is short.
RgbBuffer StripRowPadding(const uint8_t* rows, UINT width, UINT sourceRowLength, UINT rowCount);
// A new buffer whose rows are padded to a multiple of 4 bytes; rowLength gets the row length.
RgbBuffer MakeDwordAlignedRows(const uint8_t* buffer, UINT width, UINT rowCount, UINT& rowLength);
// Exchanges row i with row (count − 1 − i) in place.
BOOL FlipRowsVertically(uint8_t* buffer, UINT rowLength, UINT rowCount);
// Exchanges the first and third byte of every pixel (rows of width × 3 bytes) in place.
BOOL SwapRedBlue(uint8_t* buffer, UINT width, UINT rowCount);
