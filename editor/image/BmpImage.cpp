/*
 * Reads BMP files and bare DIBs into a CRaster and writes them back as a 14-byte file header plus
 * the raster's DIB. Decode runs its stages in order: file header, then info header (12, 40, 64,
 * 108 or 124 bytes, each kept as a 40-byte header), then buffer and resolution, bit-field masks,
 * colour table and pixels. Pixels are either read whole or decoded from RLE through a buffered
 * ByteSource. Each failure sets the last error text through Fail and answers false, and
 * cancellation is checked between stages.
 */
#include "editor/image/BmpImage.h"

#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>

#include "editor/image/ImageFile.h"
#include "editor/image/InfoHeaderBytes.h"
#include "platform/ByteOrder.h"
#include "editor/strings/ImagerStrings.h"

namespace {

// Sequential bytes from a file, read a block at a time; the end of the data ends the
// RLE stream like an end-of-bitmap code.
class ByteSource {
public:
    explicit ByteSource(CImageFile& file) : m_file(file) {}
    // m_pos == m_count means the buffer is used up, which is also true on the first call when both
    // are 0; a refill of 0 bytes is the end of data and leaves byte unset.
    bool Next(uint8_t& byte) {
        if (m_pos == m_count) {
            m_count = m_file.Read(m_buffer, 1, sizeof m_buffer);
            m_pos = 0;
            if (m_count == 0)
                return false;
        }
        byte = m_buffer[m_pos++];
        return true;
    }

private:
    CImageFile& m_file;
    uint8_t m_buffer[4096];
    size_t m_count = 0;
    size_t m_pos = 0;
};

// The header's dots per metre as dots per inch; `fallback` when it holds no sane resolution.
int32_t DpiFromPixelsPerMetre(LONG ppm, int32_t fallback) {
    int32_t dpi = fallback;
    // There are 0.0254 metres to the inch, so 3780 dots per metre gives about 96 dpi; ToSaneDpi
    // may leave dpi at the fallback.
    ToSaneDpi(ppm * 0.0254, dpi);
    return dpi;
}

// Bytes left from the file's position to its end; -1 when the size is not known.
int64_t BytesLeft(CImageFile& file) {
    const int64_t size = file.Size();
    const int64_t here = file.Tell();
    return size < 0 || here < 0 ? -1 : size - here;
}

bool ReadExactly(CImageFile& file, void* buffer, uint64_t size) {
    return file.Read(buffer, 1, static_cast<size_t>(size)) == size;
}

}  // namespace

bool CBmpImage::Fail(uint32_t text) {
    // Sets the error text and answers false, so callers can end with return Fail(...).
    SetLastError(ImagerString(text));
    return false;
}

bool CBmpImage::Decode(CImageFile& file) {
    // Offsets in the file header count from where the BMP starts, not from the start of the file,
    // and a bare DIB is read again from here.
    const int64_t start = file.Tell();
    uint8_t fileHeader[14];
    if (file.Read(fileHeader, 1, sizeof fileHeader) != sizeof fileHeader)
        return Fail(IDS_BMP_NOT_BMP);
    uint32_t pixelOffset = 0;
    // pixelOffset stays 0 for a bare DIB, and the pixels are then taken straight after the colour
    // table.
    if (le::Read16(fileHeader) == BMP_SIGNATURE) {
        pixelOffset = le::Read32(fileHeader + 10);
    } else if (!file.Seek(start, CImageFile::kStart)) {  // a bare DIB
        return Fail(IDS_BMP_NOT_BMP);
    }

    bool coreHeader = false;
    if (!ReadInfoHeader(file, coreHeader))
        return false;
    const BITMAPINFOHEADER info = Header();
    const bool topDown = info.biHeight < 0;
    // Height is kept in 64 bits because a biHeight of INT32_MIN negates to 2147483648, which the
    // INT32_MAX test below rejects instead of letting it wrap.
    const int64_t height = topDown ? -int64_t{info.biHeight} : info.biHeight;
    const int bits = info.biBitCount;
    // A negative width is checked by its magnitude.
    if (!AdmitsSize(uint64_t(std::llabs(int64_t{info.biWidth})), uint64_t(height)))
        return false;
    if (height > INT32_MAX ||
        !CreateBuffer(info.biWidth, static_cast<int32_t>(height), bits, kImageBmp)) {
        return Fail(IDS_CODEC_NO_MEMORY);
    }
    m_compression = info.biCompression;
    // The file's resolution goes into the buffer's header, and each dpi keeps the buffer's value
    // unless the file gives a sane one.
    Header().biXPelsPerMeter = info.biXPelsPerMeter;
    Header().biYPelsPerMeter = info.biYPelsPerMeter;
    Info().dpiX = DpiFromPixelsPerMetre(info.biXPelsPerMeter, Info().dpiX);
    Info().dpiY = DpiFromPixelsPerMetre(info.biYPelsPerMeter, Info().dpiY);
    SyncHeaderToDib();
    if (IsCancelled())
        return Fail(IDS_CODEC_CANCELLED);

    // Bit-field masks follow the 40-byte header directly, before any pixel offset.
    // Version 4 and 5 headers carry them as their own next fields, which reads the same.
    DWORD masks[3] = {0x7C00, 0x03E0, 0x001F};
    // headerLeft is what remains of a version 4 or 5 header, 68 or 84 bytes. Reading the masks
    // uses 12 of them, so a 108-byte header leaves 56 to skip. A 40-byte header leaves 0, and the
    // guard keeps that from wrapping below 0.
    uint32_t headerLeft = m_headerExtra;
    // 16-bit files without bit fields keep the 5-5-5 default masks.
    if (info.biCompression == BI_BITFIELDS && (bits == 16 || bits == 32)) {
        uint8_t raw[12];
        if (!ReadExactly(file, raw, sizeof raw))
            return Fail(IDS_BMP_INFO);
        for (int i = 0; i < 3; ++i) masks[i] = le::Read32(raw + 4 * i);
        headerLeft = headerLeft >= sizeof raw ? headerLeft - uint32_t(sizeof raw) : 0;
    } else if (bits == 32) {
        masks[0] = masks[1] = masks[2] = 0;  // plain blue, green, red bytes
    }
    if (headerLeft != 0 && !file.Seek(headerLeft, CImageFile::kCurrent))
        return Fail(IDS_BMP_INFO);
    // Only depths up to 8 have a colour table; ReadInfoHeader has already turned a biClrUsed of 0
    // into 2 to the power of the depth.
    if (bits <= 8 && !ReadColourTable(file, coreHeader, info.biClrUsed))
        return false;
    if (IsCancelled())
        return Fail(IDS_CODEC_CANCELLED);

    if (pixelOffset != 0 && !file.Seek(start + pixelOffset, CImageFile::kStart)) {
        return Fail(IDS_BMP_DATA);
    }
    if (!ReadPixels(file, bits, masks[0], masks[1], masks[2]))
        return false;
    // A top-down file stores its first row at the top, so its rows are flipped once they have been
    // read as stored.
    if (topDown)
        FlipVertical();
    return true;
}

bool CBmpImage::ReadInfoHeader(CImageFile& file, bool& coreHeader) {
    uint8_t raw[40] = {};
    if (!ReadExactly(file, raw, 4))
        return Fail(IDS_BMP_INFO);
    // The first 4 bytes give the header's length, which decides how the rest is laid out.
    const uint32_t size = le::Read32(raw);
    m_headerExtra = 0;
    BITMAPINFOHEADER h{};
    // The 12-byte core header holds 16-bit width and height fields; compression, resolution and
    // colour count stay 0 from h{}.
    if (size == 12) {
        if (!ReadExactly(file, raw + 4, 8))
            return Fail(IDS_BMP_INFO);
        h.biWidth = le::Read16(raw + 4);
        h.biHeight = le::Read16(raw + 6);
        h.biPlanes = le::Read16(raw + 8);
        h.biBitCount = le::Read16(raw + 10);
    } else if (size == 108 || size == 124) {
        if (!ReadExactly(file, raw + 4, 36))
            return Fail(IDS_BMP_INFO);
        h = LoadInfoHeader(raw);
        // Decode skips these 68 or 84 extra bytes, less any masks it reads.
        m_headerExtra = size - 40;
    } else if (size == 40 || size == 64) {
        if (!ReadExactly(file, raw + 4, 36))
            return Fail(IDS_BMP_INFO);
        // The 24 bytes a 64-byte header has beyond its first 40 are skipped here, not counted in
        // m_headerExtra.
        if (size == 64 && !file.Seek(24, CImageFile::kCurrent)) {
            return Fail(IDS_BMP_INFO);
        }
        h = LoadInfoHeader(raw);
    } else {
        return Fail(IDS_BMP_INFO);
    }
    switch (h.biBitCount) {
        case 1:
        case 4:
        case 8:
        case 16:
        case 24:
        case 32:
            break;
        default:
            return Fail(IDS_BMP_INFO);
    }
    coreHeader = size == 12;
    h.biSize = 40;
    // 0 colours means the full table for the depth: 4 bits gives 16.
    if (h.biClrUsed == 0 && h.biBitCount <= 8)
        h.biClrUsed = 1u << h.biBitCount;
    Header() = h;
    return true;
}

bool CBmpImage::ReadColourTable(CImageFile& file, bool coreHeader, uint32_t fileColours) {
    // A table shorter than the depth allows leaves the other entries black.
    const uint32_t count = fileColours == 0 ? ColorsUsed() : std::min(fileColours, ColorsUsed());
    // Core-header entries are 3 bytes (blue, green, red) and get a reserved byte of 0; other
    // entries are 4 bytes and keep their fourth byte as read.
    const size_t entrySize = coreHeader ? 3 : 4;
    uint8_t raw[256 * 4];
    if (!ReadExactly(file, raw, count * entrySize))
        return Fail(IDS_BMP_INFO);
    RGBQUAD* palette = Palette();
    for (uint32_t i = 0; i < count; ++i) {
        const uint8_t* e = raw + i * entrySize;
        palette[i] = RGBQUAD{e[0], e[1], e[2], coreHeader ? BYTE{0} : e[3]};
    }
    Info().cacheValid = 0;
    return true;
}

bool CBmpImage::ReadPixels(CImageFile& file, int fileBits, DWORD redMask, DWORD greenMask,
                           DWORD blueMask) {
    const DWORD compression = m_compression;
    // This is -1 when the size is unknown, and then only the read itself can fail.
    const int64_t available = BytesLeft(file);
    const auto readRows = [&](void* target, uint64_t size) {
        // A read larger than what is left fails before any byte is read.
        if ((available >= 0 && uint64_t(available) < size) || !ReadExactly(file, target, size)) {
            return Fail(IDS_BMP_DATA);
        }
        return true;
    };
    if (fileBits <= 8) {
        if (compression == BI_RLE8 || compression == BI_RLE4) {
            // RLE decoding never fails: a short or broken stream leaves the rest of the image as
            // it was.
            DecodeRle(file, compression == BI_RLE4);
            return true;
        }
        if (compression != BI_RGB)
            return Fail(IDS_BMP_COMPRESSION_NOT_SUPPORTED);
        return readRows(Bits(), ImageSize());
    }
    if (fileBits == 16) {
        // 16-bit rows are padded to 4 bytes, so width 3 needs 6 bytes, rounded up to (3+1)/2*4 =
        // 8.
        const uint64_t size = ((uint64_t(Width()) + 1) / 2) * 4 * uint64_t(Height());
        if (!readRows(Bits(), size))
            return false;
        ExpandBitfields(Bits(), redMask, greenMask, blueMask, 16);
        return true;
    }
    if (fileBits == 24) {
        if (compression != BI_RGB)
            return Fail(IDS_BMP_UNKNOWN_COMPRESSION);
        return readRows(Bits(), ImageSize());
    }
    if (compression != BI_RGB && compression != BI_BITFIELDS)
        return Fail(IDS_BMP_UNKNOWN_COMPRESSION);
    // 32-bit rows need no padding. They are read into a separate buffer of width*4*height bytes,
    // and that size is checked against kMaxRasterBytes before allocating.
    const uint64_t size = uint64_t(Width()) * 4 * uint64_t(Height());
    if (size > kMaxRasterBytes)
        return Fail(IDS_CODEC_NO_MEMORY_BMP);
    std::unique_ptr<uint8_t[]> rows(new (std::nothrow) uint8_t[size]);
    if (!rows)
        return Fail(IDS_CODEC_NO_MEMORY_BMP);
    if (!readRows(rows.get(), size))
        return false;
    ExpandBitfields(rows.get(), redMask, greenMask, blueMask, 32);
    return true;
}

void CBmpImage::DecodeRle(CImageFile& file, bool fourBits) {
    ByteSource in(file);
    int64_t x = 0;
    int64_t row = 0;  // counted from the bottom, like the memory rows
    // Pixels past the width or height are dropped but still advance x, so later codes stay in
    // place. Row 0 is written to y = Height() - 1.
    const auto put = [&](BYTE index) {
        if (x < Width() && row < Height()) {
            WritePixelIndex(static_cast<int32_t>(x), static_cast<int32_t>(Height() - 1 - row),
                            index);
        }
        ++x;
    };
    uint8_t count, value;
    // Each code is a pair of bytes; a lone trailing byte or the end of data ends decoding.
    while (in.Next(count) && in.Next(value)) {
        if (count > 0) {
            for (int i = 0; i < count; ++i) {
                // In 4-bit mode an encoded run alternates the high and low nibble: a count of 5
                // with 0x12 gives 1, 2, 1, 2, 1.
                put(fourBits ? ((i & 1) ? (value & 0x0F) : (value >> 4)) : value);
            }
            continue;
        }
        if (value == 0) {  // end of line
            x = 0;
            ++row;
        } else if (value == 1) {  // end of bitmap
            return;
        } else if (value == 2) {  // delta
            uint8_t dx, dy;
            if (!in.Next(dx) || !in.Next(dy))
                return;
            // A delta moves right and up (rows count from the bottom) without writing.
            x += dx;
            row += dy;
        } else {  // absolute run, padded to a 16-bit boundary
            const int pixels = value;
            const int bytes = fourBits ? (pixels + 1) / 2 : pixels;
            uint8_t b = 0;
            for (int i = 0; i < pixels; ++i) {
                // 4-bit absolute runs take a new byte for every second pixel.
                if (!fourBits || (i & 1) == 0) {
                    if (!in.Next(b))
                        return;
                }
                put(fourBits ? ((i & 1) ? (b & 0x0F) : (b >> 4)) : b);
            }
            // An absolute run of 5 4-bit pixels takes 3 bytes, so one pad byte follows.
            if (bytes & 1) {
                if (!in.Next(b))
                    return;
            }
        }
        // Decoding stops once the rows pass the image height, even without an end-of-bitmap code.
        if (row >= Height())
            return;
    }
}

bool CBmpImage::Encode(CImageFile& file) {
    if (IsEmpty())
        return Fail(IDS_CODEC_NULL_IMAGE);
    // The DIB is brought up to date with the header before its size and bytes are written.
    SyncHeaderToDib();
    const uint64_t dibSize = DibSize();
    uint8_t fileHeader[14] = {};
    le::Write16(fileHeader, BMP_SIGNATURE);
    // The file size is the DIB plus the 14-byte file header. Pixels start after the file header,
    // the 40-byte info header and 4 bytes per palette entry, so 256 colours gives 1078.
    le::Write32(fileHeader + 2, static_cast<uint32_t>(dibSize + 14));
    le::Write32(fileHeader + 10, 14 + 40 + ColorsUsed() * 4);
    if (file.Write(fileHeader, 1, sizeof fileHeader) != sizeof fileHeader ||
        file.Write(Dib(), 1, dibSize) != dibSize) {
        return Fail(IDS_BMP_WRITE);
    }
    return true;
}
