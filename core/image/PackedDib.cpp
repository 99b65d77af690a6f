/*
 * Builds, copies and reads packed DIB blocks. Each query parses the header afresh through
 * ReadLayout and LayoutFits into a DibLayout and answers its type's zero when the header cannot be
 * read or what it describes would run past Size(), so no query reads outside the block. CreateDib
 * writes a 40-byte BI_RGB header ahead of a zeroed table and rows; ExpandDibLineToRgb and DibToRgb
 * turn uncompressed bottom-up rows into top-down red, green, blue bytes.
 */
#include "core/image/PackedDib.h"

#include "core/image/ImageLimits.h"
#include "platform/ByteOrder.h"

#include <cstring>
#include <new>

// The trailing () zero-fills the block; on failure the block stays null and m_size stays 0, so
// Size() and the bool test agree. Size 0 gives a null block.
PackedDib PackedDib::Allocate(size_t size) {
    PackedDib dib;
    if (size == 0) return dib;
    dib.m_block.reset(new (std::nothrow) uint8_t[size]());
    if (dib.m_block) dib.m_size = size;
    return dib;
}

PackedDib PackedDib::FromBytes(const uint8_t* data, size_t size) {
    PackedDib dib = Allocate(size);
    // A null result (size 0 or no memory) skips the copy.
    if (dib) std::memcpy(dib.Data(), data, size);
    return dib;
}

PackedDib PackedDib::Copy() const {
    if (!m_block) return {};
    return FromBytes(m_block.get(), m_size);
}

void PackedDib::Reset() {
    m_block.reset();
    m_size = 0;
}

PackedDib CreateDib(LONG width, LONG height, WORD bitCount, DWORD colorCount) {
    if (width <= 0 || height <= 0 || !imagelimits::SizeAllowed(width, height)) return {};
    if (bitCount != 1 && bitCount != 4 && bitCount != 8 && bitCount != 16 && bitCount != 24 &&
        bitCount != 32) {
        return {};
    }
    // Zero means the full table for the indexed depths: 2 entries at 1 bit, 256 at 8; at 16, 24 or
    // 32 bits it stays 0 and no table is made.
    if (colorCount == 0 && bitCount <= 8) colorCount = 1u << bitCount;
    if (colorCount > 256) return {};
    // Example: width 3 at 24 bits gives 72 bits, padded to 12 bytes a row; height 2 gives 24
    // bytes.
    uint64_t imageSize = imagelimits::DibRowLength(width, bitCount) * height;
    PackedDib dib = PackedDib::Allocate(40 + colorCount * 4 + imageSize);
    if (!dib) return dib;
    uint8_t* h = dib.Data();
    le::Write32(h + 0, 40);
    le::WriteS32(h + 4, width);
    le::WriteS32(h + 8, height);
    le::Write16(h + 12, 1);
    le::Write16(h + 14, bitCount);
    le::Write32(h + 16, BI_RGB);
    le::Write32(h + 20, static_cast<uint32_t>(imageSize));
    // biClrUsed is written as 0 when the table is the full one for the depth, the count otherwise.
    // The resolution and important-colour fields stay zero from Allocate.
    le::Write32(h + 32, bitCount <= 8 && colorCount == (1u << bitCount) ? 0 : colorCount);
    return dib;
}

namespace {

// The raw fields, read only where the block holds them.
struct DibLayout {
    // Any size field other than 40 is read as the 12-byte core header.
    bool core = false;
    DWORD headerSize = 0;
    int64_t width = 0;
    int64_t height = 0;
    WORD bitCount = 0;
    DWORD compression = 0;
    DWORD colorCount = 0;
    uint64_t paletteSize = 0;
    uint64_t rowLength = 0;
};

bool ReadLayout(const PackedDib& dib, DibLayout& out) {
    const uint8_t* p = dib.Data();
    if (!p || dib.Size() < 12) return false;
    out.headerSize = le::Read32(p);
    out.core = out.headerSize != 40;
    if (out.core) {
        out.headerSize = 12;
        // Core sides are 16-bit unsigned, so never negative; compression and colorCount stay 0
        // here.
        out.width = le::Read16(p + 4);
        out.height = le::Read16(p + 6);
        out.bitCount = le::Read16(p + 10);
    } else {
        if (dib.Size() < 40) return false;
        out.width = le::ReadS32(p + 4);
        out.height = le::ReadS32(p + 8);
        out.bitCount = le::Read16(p + 14);
        out.compression = le::Read32(p + 16);
        out.colorCount = le::Read32(p + 32);
    }
    if (out.colorCount == 0 && out.bitCount <= 8 &&
        (out.bitCount == 1 || out.bitCount == 4 || out.bitCount == 8)) {
        out.colorCount = 1u << out.bitCount;
    }
    // Example: a 4-bit core header gets 16 entries × 3 = 48 bytes.
    out.paletteSize = uint64_t{out.colorCount} * (out.core ? 3 : 4);
    // A width of 0 or below leaves rowLength 0; LayoutFits then refuses the block.
    out.rowLength = out.width > 0 ? imagelimits::DibRowLength(out.width, out.bitCount) : 0;
    return true;
}

bool LayoutFits(const PackedDib& dib, const DibLayout& l) {
    // A negative height (top-down rows) is refused, as is any depth outside 1 to 32.
    if (l.width <= 0 || l.height <= 0 || l.bitCount == 0 || l.bitCount > 32) return false;
    // Keeps the WORD cast in GetDibColorCount exact.
    if (l.colorCount > 0xFFFF) return false;
    if (l.compression != BI_RGB && l.compression != BI_RLE8 && l.compression != BI_RLE4) return false;
    if (!imagelimits::SizeAllowed(l.width, l.height)) return false;
    // Summed in 64 bits. Example: 8-bit 10×10 with a 40-byte header needs 40 + 1024 + 10 × 12 =
    // 1184 bytes.
    uint64_t needed = l.headerSize + l.paletteSize;
    // Compressed rows (RLE) carry their own length; only the table must fit then.
    if (l.compression == BI_RGB) needed += l.rowLength * static_cast<uint64_t>(l.height);
    return needed <= dib.Size();
}

bool ValidLayout(const PackedDib& dib, DibLayout& l) { return ReadLayout(dib, l) && LayoutFits(dib, l); }

}  // namespace

bool IsDibValid(const PackedDib& dib) {
    DibLayout l;
    return ValidLayout(dib, l);
}

// One header field of a valid DIB; the field type's zero for an invalid one.
template <typename Field>
auto QueryLayout(const PackedDib& dib, Field field) {
    DibLayout l;
    // The value-initialised result is false or 0.
    return ValidLayout(dib, l) ? field(l) : decltype(field(l)){};
}

bool IsCoreHeader(const PackedDib& dib) {
    return QueryLayout(dib, [](const DibLayout& l) { return l.core; });
}

DWORD GetDibHeaderSize(const PackedDib& dib) {
    return QueryLayout(dib, [](const DibLayout& l) { return l.headerSize; });
}

LONG GetDibWidth(const PackedDib& dib) {
    return QueryLayout(dib, [](const DibLayout& l) { return static_cast<LONG>(l.width); });
}

LONG GetDibHeight(const PackedDib& dib) {
    return QueryLayout(dib, [](const DibLayout& l) { return static_cast<LONG>(l.height); });
}

WORD GetDibBitCount(const PackedDib& dib) {
    return QueryLayout(dib, [](const DibLayout& l) { return l.bitCount; });
}

DWORD GetDibCompression(const PackedDib& dib) {
    return QueryLayout(dib, [](const DibLayout& l) { return l.compression; });
}

WORD GetDibColorCount(const PackedDib& dib) {
    return QueryLayout(dib, [](const DibLayout& l) { return static_cast<WORD>(l.colorCount); });
}

DWORD GetDibPaletteSize(const PackedDib& dib) {
    return QueryLayout(dib, [](const DibLayout& l) { return static_cast<DWORD>(l.paletteSize); });
}

DWORD GetDibRowLength(const PackedDib& dib) {
    return QueryLayout(dib, [](const DibLayout& l) { return static_cast<DWORD>(l.rowLength); });
}

RGBQUAD GetDibColor(const PackedDib& dib, int index) {
    DibLayout l;
    RGBQUAD color{0, 0, 0, 0};
    if (!ValidLayout(dib, l) || index < 0 || static_cast<DWORD>(index) >= l.colorCount) return color;
    // Entries are stored blue, green, red; the reserved byte of the answer stays 0.
    const uint8_t* entry = dib.Data() + l.headerSize + static_cast<size_t>(index) * (l.core ? 3 : 4);
    color.rgbBlue = entry[0];
    color.rgbGreen = entry[1];
    color.rgbRed = entry[2];
    return color;
}

const uint8_t* GetDibBits(const PackedDib& dib) {
    DibLayout l;
    if (!ValidLayout(dib, l)) return nullptr;
    // The rows follow the header and table directly; no separate offset is read.
    return dib.Data() + l.headerSize + l.paletteSize;
}

uint8_t* GetDibBits(PackedDib& dib) {
    return const_cast<uint8_t*>(GetDibBits(static_cast<const PackedDib&>(dib)));
}

DWORD GetDibImageSizeField(const PackedDib& dib) {
    // Offset 20 exists only in the 40-byte header.
    return IsDibValid(dib) && !IsCoreHeader(dib) ? le::Read32(dib.Data() + 20) : 0;
}

bool ExpandDibLineToRgb(const PackedDib& dib, LONG line, uint8_t* rgb) {
    DibLayout l;
    if (!ValidLayout(dib, l) || l.compression != BI_RGB || line < 0 || line >= l.height) return false;
    const uint8_t* table = dib.Data() + l.headerSize;
    const size_t entrySize = l.core ? 3 : 4;
    const uint8_t* row = table + l.paletteSize + (l.height - 1 - line) * l.rowLength;
    auto putIndexed = [&](int64_t x, unsigned index) {
        uint8_t* out = rgb + x * 3;
        // An index past the table (an 8-bit DIB with 16 colours holding 200) draws black rather
        // than reading outside it.
        if (index >= l.colorCount) {
            out[0] = out[1] = out[2] = 0;
            return;
        }
        const uint8_t* entry = table + index * entrySize;
        out[0] = entry[2];
        out[1] = entry[1];
        out[2] = entry[0];
    };
    for (int64_t x = 0; x < l.width; ++x) {
        uint8_t* out = rgb + x * 3;
        switch (l.bitCount) {
        // The leftmost pixel is the high bit: x = 10 reads byte 1, shift 5.
        case 1: putIndexed(x, (row[x / 8] >> (7 - x % 8)) & 1); break;
        case 4: putIndexed(x, (row[x / 2] >> (x % 2 ? 0 : 4)) & 0x0F); break;
        case 8: putIndexed(x, row[x]); break;
        case 16: {
            // The top bit of the 16-bit value is ignored.
            unsigned v = le::Read16(row + x * 2);
            // Five bits a channel; repeat the top bits so white stays 255.
            auto expand = [](unsigned c) { return static_cast<uint8_t>((c << 3) | (c >> 2)); };
            // Example: 31 becomes 248 | 7 = 255, 16 becomes 128 | 4 = 132.
            out[0] = expand((v >> 10) & 0x1F);
            out[1] = expand((v >> 5) & 0x1F);
            out[2] = expand(v & 0x1F);
            break;
        }
        case 24:
        case 32: {
            // At 32 bits the fourth byte of each pixel is skipped.
            const uint8_t* px = row + x * (l.bitCount / 8);
            out[0] = px[2];
            out[1] = px[1];
            out[2] = px[0];
            break;
        }
        // Depths such as 2 pass LayoutFits but end here, after earlier pixels were written.
        default: return false;
        }
    }
    return true;
}

RgbBuffer DibToRgb(const PackedDib& dib, UINT& width, UINT& height) {
    if (!IsDibValid(dib)) return {};
    const UINT w = static_cast<UINT>(GetDibWidth(dib));
    const UINT h = static_cast<UINT>(GetDibHeight(dib));
    RgbBuffer rgb = AllocateImageBuffer(uint64_t{w} * h * 3);
    if (!rgb) return rgb;
    for (UINT line = 0; line < h; ++line) {
        // Any failing line (for one, every line of a run-length DIB) drops the whole buffer and
        // leaves width and height untouched.
        if (!ExpandDibLineToRgb(dib, static_cast<LONG>(line), rgb.get() + uint64_t{line} * w * 3)) return {};
    }
    width = w;
    height = h;
    return rgb;
}
