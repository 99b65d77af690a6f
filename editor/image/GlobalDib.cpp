// The packed DIB exchanged with the clipboard (CF_DIB): header, colour table and rows in one
// block. What other programs put there is checked against the block's size before anything is
// read: the header's own size, the colour table, the bit-field masks and the rows.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/image/ImageLimits.h"
#include "editor/image/InfoHeaderBytes.h"
#include "editor/image/Raster.h"
#include "platform/ByteOrder.h"

namespace {

constexpr DWORD kCoreHeaderSize = 12;
constexpr DWORD kInfoHeaderSize = 40;

// What the incoming header says, with every offset worked out in 64 bits.
struct IncomingDib {
    int64_t width = 0;
    int64_t height = 0;  // positive; `topDown` tells the row order
    bool topDown = false;
    int bits = 0;
    DWORD compression = BI_RGB;
    LONG xPelsPerMeter = 0;
    LONG yPelsPerMeter = 0;
    DWORD masks[3] = {0, 0, 0};  // red, green, blue
    uint64_t paletteOffset = 0;
    uint64_t paletteCount = 0;
    uint64_t paletteEntrySize = 4;
    uint64_t rowsOffset = 0;
    uint64_t rowLength = 0;
};

// The clipboard's dots per metre as dots per inch; 96 when it gives none or no sane one.
int32_t DpiOf(LONG pixelsPerMetre) {
    int32_t dpi = 96;
    ToSaneDpi(pixelsPerMetre * 0.0254, dpi);
    return dpi;
}

// Reads and checks the header, masks and colour table sizes; false for anything the block
// cannot hold or that is not a picture.
bool ParseHeader(const uint8_t* block, size_t size, IncomingDib& dib) {
    if (size < 4)
        return false;
    const DWORD headerSize = le::Read32(block);
    uint64_t masksSize = 0;
    if (headerSize == kCoreHeaderSize) {
        if (size < kCoreHeaderSize)
            return false;
        dib.width = le::Read16(block + 4);
        dib.height = le::Read16(block + 6);
        dib.bits = le::Read16(block + 10);
        dib.paletteEntrySize = 3;
    } else {
        if (headerSize < kInfoHeaderSize || headerSize > size)
            return false;
        const BITMAPINFOHEADER info = LoadInfoHeader(block);
        dib.width = info.biWidth;
        dib.topDown = info.biHeight < 0;
        dib.height = dib.topDown ? -int64_t{info.biHeight} : info.biHeight;
        dib.bits = info.biBitCount;
        dib.compression = info.biCompression;
        dib.xPelsPerMeter = info.biXPelsPerMeter;
        dib.yPelsPerMeter = info.biYPelsPerMeter;
        dib.paletteCount = info.biClrUsed;
        if (dib.compression == BI_BITFIELDS) {
            // Version 2 and later headers hold the masks; after a 40-byte one they follow it.
            const uint64_t at = headerSize >= 52 ? 40 : headerSize;
            if (headerSize < 52)
                masksSize = 12;
            if (at + 12 > size)
                return false;
            for (int i = 0; i < 3; ++i) dib.masks[i] = le::Read32(block + at + 4 * i);
        }
    }
    const int bits = dib.bits;
    if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32)
        return false;
    if (!imagelimits::SizeAllowed(uint64_t(std::max<int64_t>(dib.width, 0)),
                                  uint64_t(std::max<int64_t>(dib.height, 0)))) {
        return false;
    }
    if (bits <= 8) {
        const uint64_t full = uint64_t{1} << bits;
        if (dib.paletteCount == 0)
            dib.paletteCount = full;
        if (dib.paletteCount > full)
            return false;
    }
    if (dib.compression == BI_BITFIELDS && bits != 16 && bits != 32)
        return false;
    if (dib.compression == BI_RGB && bits == 16) {
        dib.masks[0] = 0x7C00;  // 5-5-5
        dib.masks[1] = 0x03E0;
        dib.masks[2] = 0x001F;
    }
    const uint64_t header = headerSize == kCoreHeaderSize ? kCoreHeaderSize : headerSize;
    dib.paletteOffset = header + masksSize;
    dib.rowsOffset = dib.paletteOffset + dib.paletteCount * dib.paletteEntrySize;
    dib.rowLength = imagelimits::DibRowLength(uint64_t(dib.width), uint64_t(bits));
    return dib.rowsOffset <= size;
}

}  // namespace

PackedDib CRaster::CopyToGlobal() const {
    if (!m_dib)
        return {};
    PackedDib block = PackedDib::Allocate(DibSize());
    if (!block)
        return {};
    std::memcpy(block.Data(), m_dib, DibSize());
    StoreInfoHeader(m_header, block.Data());
    return block;
}

bool CRaster::CreateFromGlobal(const uint8_t* block, size_t size) {
    FreeContents();
    IncomingDib dib;
    if (!block || !ParseHeader(block, size, dib))
        return false;
    const bool readable = dib.compression == BI_RGB || dib.compression == BI_BITFIELDS;
    const uint64_t rowsSize = dib.rowLength * uint64_t(dib.height);
    if (readable && dib.rowsOffset + rowsSize > size)
        return false;
    if (!CreateBuffer(int32_t(dib.width), int32_t(dib.height), dib.bits, kImageUnknown)) {
        return false;
    }
    SetHorizontalDpi(DpiOf(dib.xPelsPerMeter));
    SetVerticalDpi(DpiOf(dib.yPelsPerMeter));
    // Run-length and other packed rows are not read: the picture keeps its blank rows.
    if (!readable)
        return true;

    const uint8_t* palette = block + dib.paletteOffset;
    if (dib.bits <= 8) {
        for (uint64_t i = 0; i < dib.paletteCount && i < ColorsUsed(); ++i) {
            const uint8_t* entry = palette + i * dib.paletteEntrySize;
            SetPaletteEntry(uint32_t(i), RGBQUAD{entry[0], entry[1], entry[2], 0});
        }
    }
    const uint8_t* rows = block + dib.rowsOffset;
    if (dib.bits <= 8 || dib.bits == 24) {
        // Same depth, same row length: rows are copied as they stand.
        for (int64_t r = 0; r < dib.height; ++r) {
            const int64_t target = dib.topDown ? dib.height - 1 - r : r;
            std::memcpy(Bits() + size_t(target) * RowLength(), rows + size_t(r) * dib.rowLength,
                        RowLength());
        }
        return true;
    }
    ExpandBitfields(rows, dib.masks[0], dib.masks[1], dib.masks[2], dib.bits);
    if (dib.topDown)
        FlipVertical();
    return true;
}
