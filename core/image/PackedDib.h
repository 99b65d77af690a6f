#pragma once
// The packed DIB: one owned block holding a bitmap header, its colour table and the pixel rows,
// bottom-up, each padded to a multiple of 4 bytes. Every decoded picture that is drawn, scaled
// or saved travels in this form. The block knows its size, so every query checks that what the
// header describes lies inside it.

#include "core/image/RgbRows.h"
#include "platform/wintypes.h"

#include <cstddef>
#include <cstdint>
#include <memory>

class PackedDib {
public:
    PackedDib() = default;
    PackedDib(PackedDib&&) noexcept = default;
    PackedDib& operator=(PackedDib&&) noexcept = default;
    PackedDib(const PackedDib&) = delete;
    PackedDib& operator=(const PackedDib&) = delete;

    // A zero-filled block of `size` bytes; null when memory is short.
    static PackedDib Allocate(size_t size);
    // A block holding a copy of the bytes; null when memory is short or size is 0.
    static PackedDib FromBytes(const uint8_t* data, size_t size);

    bool IsNull() const { return m_block == nullptr; }
    explicit operator bool() const { return m_block != nullptr; }
    uint8_t* Data() { return m_block.get(); }
    const uint8_t* Data() const { return m_block.get(); }
    size_t Size() const { return m_size; }

    // A second block with the same bytes (the packed DIB's duplicate); null when memory is short.
    PackedDib Copy() const;
    void Reset();

private:
    std::unique_ptr<uint8_t[]> m_block;
    size_t m_size = 0;
};

// The duplicate of a block under its Windows name.
inline PackedDib CopyGlobalBlock(const PackedDib& block) { return block.Copy(); }

// A new DIB with a 40-byte header: width × height (bottom-up) at 1, 4, 8, 16, 24 or 32 bits a
// pixel, BI_RGB, with a zeroed colour table of `colorCount` entries (0: the full table for 1, 4
// and 8 bits) and zeroed rows. Null for a size outside the caps or when memory is short.
PackedDib CreateDib(LONG width, LONG height, WORD bitCount, DWORD colorCount = 0);

// True when the block holds a 12- or 40-byte header whose colour table and rows lie inside it,
// with a width and height above 0. Every other query answers 0 or null for a block that fails
// this test, so they are safe on any block.
bool IsDibValid(const PackedDib& dib);

// True for the 12-byte core header (16-bit sizes, 3-byte colour entries).
bool IsCoreHeader(const PackedDib& dib);
DWORD GetDibHeaderSize(const PackedDib& dib);
LONG GetDibWidth(const PackedDib& dib);
LONG GetDibHeight(const PackedDib& dib);
WORD GetDibBitCount(const PackedDib& dib);
DWORD GetDibCompression(const PackedDib& dib);
// biClrUsed when the 40-byte header sets it, else 2, 16 or 256 for 1, 4 or 8 bits, else 0.
WORD GetDibColorCount(const PackedDib& dib);
// Bytes of the colour table: colours × 4 (40-byte header) or × 3 (core header).
DWORD GetDibPaletteSize(const PackedDib& dib);
// Bytes from one row to the next: ((bits × width + 31) / 32) × 4.
DWORD GetDibRowLength(const PackedDib& dib);
// Colour table entry `index` (0 for an index outside the table).
RGBQUAD GetDibColor(const PackedDib& dib, int index);
// The first (bottom) pixel row, or null for an invalid block.
uint8_t* GetDibBits(PackedDib& dib);
const uint8_t* GetDibBits(const PackedDib& dib);
// biSizeImage of the 40-byte header (the run-length rows' size); 0 for any other block.
DWORD GetDibImageSizeField(const PackedDib& dib);

// Picture line `line` (0 = top) as width × 3 bytes red, green, blue, whatever the DIB's depth
// (1, 4, 8 bits through the colour table; 16 bits as 5-5-5; 24; 32). False for an invalid or
// compressed DIB or a line outside it.
bool ExpandDibLineToRgb(const PackedDib& dib, LONG line, uint8_t* rgb);

// The whole DIB as an RGB buffer (top-down, unpadded); width and height are set on success.
RgbBuffer DibToRgb(const PackedDib& dib, UINT& width, UINT& height);
