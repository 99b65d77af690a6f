/*
 * Turns the bytes of a BMP file into a packed DIB, and writes a DIB back out as a BMP file.
 * ParseHeader checks the file and info headers into a BmpHeader. ReadDibBytes then builds the DIB:
 * palette entries are widened to 4 bytes, run-length data goes through DecodeRunLengths, bit-field
 * rows through ConvertBitfieldRow, and other rows are copied as they are, turned over when the
 * file stores them top-down. SaveDibFile puts a 14-byte file header before the DIB's header, table
 * and pixels. SaveDibToPath commits the replacement file only after a full, flushed write.
 */
#include "core/image/PackedDibFile.h"
#include "platform/ReplacementFile.h"
#include "platform/RegularFile.h"

#include "core/image/ImageLimits.h"
#include "platform/ByteOrder.h"

#include <QFile>

#include <algorithm>
#include <cstring>

namespace {

// The BMP file header: signature, file size, reserved words and the pixel offset at byte 10.
constexpr size_t kFileHeaderSize = 14;
// No BMP we accept comes near this; it keeps a wrong file from being read whole.
constexpr qint64 kMaxBmpFileSize = qint64{1} << 31;

// Header facts gathered by ParseHeader; when it returns true every offset here has been checked
// against the file size.
struct BmpHeader {
    // Set for the 12-byte core header, whose colour entries are 3 bytes instead of 4.
    bool core = false;
    uint64_t headerSize = 0;
    int64_t width = 0;
    int64_t height = 0;  // negative: rows top-down
    unsigned bitCount = 0;
    uint32_t compression = BI_RGB;
    uint64_t colorsInFile = 0;
    uint32_t masks[3] = {0, 0, 0};
    uint64_t tableOffset = 0;  // from the start of the file
    uint64_t pixelOffset = 0;
};

bool ParseHeader(const uint8_t* data, size_t size, BmpHeader& h) {
    // 26 bytes cover the file header plus the 12-byte core header, enough to read the header size;
    // longer headers are checked against the size below.
    if (size < kFileHeaderSize + 12 || data[0] != 'B' || data[1] != 'M') return false;
    const uint8_t* info = data + kFileHeaderSize;
    h.headerSize = le::Read32(info);
    if (h.headerSize == 12) {
        h.core = true;
        h.width = le::Read16(info + 4);
        h.height = le::Read16(info + 6);
        h.bitCount = le::Read16(info + 10);
    } else if (h.headerSize == 40 || h.headerSize == 52 || h.headerSize == 56 ||
               h.headerSize == 108 || h.headerSize == 124) {
        if (kFileHeaderSize + h.headerSize > size) return false;
        h.width = le::ReadS32(info + 4);
        h.height = le::ReadS32(info + 8);
        h.bitCount = le::Read16(info + 14);
        h.compression = le::Read32(info + 16);
        h.colorsInFile = le::Read32(info + 32);
    } else {
        return false;
    }
    h.tableOffset = kFileHeaderSize + h.headerSize;
    if (h.compression == BI_BITFIELDS) {
        if (h.bitCount != 16 && h.bitCount != 32) return false;
        // In the 52- to 124-byte headers the masks sit at byte 40 of the header, which the size
        // check above already placed inside the file.
        const uint8_t* masks = info + 40;
        if (h.headerSize == 40) {
            // The three masks follow a 40-byte header in place of a colour table's start.
            if (h.tableOffset + 12 > size) return false;
            masks = data + h.tableOffset;
            // Example: a 40-byte header puts the masks at byte 54 and the colour table, if any, at
            // 66.
            h.tableOffset += 12;
        }
        for (int i = 0; i < 3; ++i) h.masks[i] = le::Read32(masks + 4 * i);
    } else if (h.compression == BI_RLE8 || h.compression == BI_RLE4) {
        if (h.bitCount != (h.compression == BI_RLE8 ? 8u : 4u) || h.height < 0) return false;
    } else if (h.compression != BI_RGB) {
        return false;  // embedded JPEG or PNG pictures are not used by the album
    }
    if (h.bitCount != 1 && h.bitCount != 4 && h.bitCount != 8 && h.bitCount != 16 &&
        h.bitCount != 24 && h.bitCount != 32) {
        return false;
    }
    // A count of 0 means a full table; for an 8-bit file with a 40-byte header the table then ends
    // at 14 + 40 + 256 × 4 = 1078.
    if (h.colorsInFile == 0 && h.bitCount <= 8) h.colorsInFile = 1u << h.bitCount;
    uint64_t entrySize = h.core ? 3 : 4;
    uint64_t tableEnd = h.tableOffset + h.colorsInFile * entrySize;
    // Only palette pictures need their table present; for deeper pictures the count only places
    // the rows when the file's offset is 0.
    if (h.bitCount <= 8 && tableEnd > size) return false;
    uint32_t offBits = le::Read32(data + 10);
    // Some writers leave the offset 0; the rows then follow the colour table.
    h.pixelOffset = offBits != 0 ? offBits : tableEnd;
    if (h.pixelOffset < h.tableOffset) return false;
    uint64_t absHeight = h.height < 0 ? -h.height : h.height;
    if (h.width < 1 || absHeight < 1 || !imagelimits::SizeAllowed(h.width, absHeight)) return false;
    // Run-length rows carry their own length: they only have to start inside the file.
    if (h.compression == BI_RLE8 || h.compression == BI_RLE4) return h.pixelOffset < size;
    // Uncompressed rows must lie wholly inside the file, so the copy loop in ReadDibBytes never
    // reads past it.
    uint64_t rows = imagelimits::DibRowLength(h.width, h.bitCount) * absHeight;
    return h.pixelOffset + rows <= size;
}

// One channel of a bit-field pixel scaled to 8 bits.
uint8_t MaskedChannel(uint32_t value, uint32_t mask) {
    // A zero mask gives a zero channel and keeps the shift loop below from running forever.
    if (mask == 0) return 0;
    int shift = 0;
    while (!((mask >> shift) & 1)) ++shift;
    uint64_t top = mask >> shift;
    uint64_t channel = (value & mask) >> shift;
    // Example: the 16-bit red mask 0xF800 shifts by 11 to a top of 31, so a channel of 31 gives
    // 255 and 16 gives 16 × 255 / 31 = 131.
    return static_cast<uint8_t>(channel * 255 / top);
}

void ConvertBitfieldRow(const uint8_t* source, uint8_t* target, const BmpHeader& h) {
    for (int64_t x = 0; x < h.width; ++x) {
        uint32_t v = h.bitCount == 16 ? le::Read16(source + x * 2) : le::Read32(source + x * 4);
        // Stored blue, green, red, then a zero byte, so the first mask (red) fills byte 2 of each
        // 4-byte target pixel.
        target[x * 4 + 0] = MaskedChannel(v, h.masks[2]);
        target[x * 4 + 1] = MaskedChannel(v, h.masks[1]);
        target[x * 4 + 2] = MaskedChannel(v, h.masks[0]);
        target[x * 4 + 3] = 0;
    }
}

// Expands BI_RLE8 or BI_RLE4 runs into the DIB's rows (bottom-up, like the runs). Pixels that
// would land outside the picture are dropped; the data ends at the end-of-bitmap code or at the
// end of the bytes, whichever comes first.
void DecodeRunLengths(const uint8_t* data, size_t size, bool fourBits, PackedDib& dib) {
    const int64_t width = GetDibWidth(dib), height = GetDibHeight(dib);
    const uint64_t rowLength = GetDibRowLength(dib);
    uint8_t* bits = GetDibBits(dib);
    int64_t x = 0, y = 0;
    // Writes one palette index at (x, y) and advances x even when the pixel is dropped, so runs
    // past the right edge still move the position.
    auto put = [&](unsigned index) {
        if (x < width && y < height) {
            uint8_t* row = bits + y * rowLength;
            if (fourBits) {
                // Even columns take the high nibble and odd columns the low one, keeping the other
                // half of the byte.
                row[x / 2] = static_cast<uint8_t>(x % 2 ? (row[x / 2] & 0xF0) | (index & 0x0F)
                                                        : (row[x / 2] & 0x0F) | (index << 4));
            } else {
                row[x] = static_cast<uint8_t>(index);
            }
        }
        ++x;
    };
    size_t at = 0;
    while (at + 2 <= size && y < height) {
        const unsigned count = data[at], value = data[at + 1];
        at += 2;
        if (count > 0) {
            // In RLE4 a run alternates the value's two nibbles: count 5 with 0x12 puts 1, 2, 1, 2,
            // 1.
            for (unsigned i = 0; i < count; ++i) put(fourBits ? (i % 2 ? value & 0x0F : value >> 4) : value);
        } else if (value == 0) {
            // Escape 0 ends the line, 1 ends the bitmap, 2 moves by a delta, and 3 or more starts
            // that many literal pixels.
            x = 0;
            ++y;
        } else if (value == 1) {
            return;
        } else if (value == 2) {
            // A delta needs both offset bytes; x and y only grow, and a y past the height ends the
            // loop.
            if (at + 2 > size) return;
            x += data[at];
            y += data[at + 1];
            at += 2;
        } else {
            // Literal pixels, padded to a 16-bit boundary.
            const size_t bytes = fourBits ? (value + 1) / 2 : value;
            if (at + bytes > size) return;
            for (unsigned i = 0; i < value; ++i) {
                put(fourBits ? (i % 2 ? data[at + i / 2] & 0x0F : data[at + i / 2] >> 4) : data[at + i]);
            }
            // Example: five 4-bit literals take 3 bytes plus one pad byte, so at moves on by 4.
            at += bytes + (bytes % 2);
        }
    }
}

}  // namespace

PackedDib ReadDibBytes(const uint8_t* data, size_t size) {
    BmpHeader h;
    if (!data || !ParseHeader(data, size, h)) return {};
    const bool bitfields = h.compression == BI_BITFIELDS;
    const bool runLengths = h.compression == BI_RLE8 || h.compression == BI_RLE4;
    WORD outBits = bitfields ? 32 : static_cast<WORD>(h.bitCount);
    // The table holds at most 2^bits entries even when the header claims more; pictures of 16 bits
    // and more get none.
    uint32_t colors = h.bitCount <= 8 ? static_cast<uint32_t>(std::min<uint64_t>(h.colorsInFile, 1u << h.bitCount)) : 0;
    LONG height = static_cast<LONG>(h.height < 0 ? -h.height : h.height);
    PackedDib dib = CreateDib(static_cast<LONG>(h.width), height, outBits, h.bitCount <= 8 ? colors : 0);
    if (!dib) return dib;
    if (h.bitCount <= 8) {
        // The table may be shorter than 2^bits; only the entries present are copied.
        uint8_t* table = dib.Data() + 40;
        const uint8_t* source = data + h.tableOffset;
        size_t entrySize = h.core ? 3 : 4;
        // Each entry's blue, green and red are copied; a core entry is 3 bytes, so the source
        // steps by 3 while the target steps by 4.
        for (uint32_t i = 0; i < colors; ++i) std::memcpy(table + i * 4, source + i * entrySize, 3);
    }
    if (runLengths) {
        // ParseHeader made sure pixelOffset < size, so at least one byte is passed.
        DecodeRunLengths(data + h.pixelOffset, size - h.pixelOffset, h.compression == BI_RLE4, dib);
        return dib;
    }
    uint64_t sourceRow = imagelimits::DibRowLength(h.width, h.bitCount);
    uint64_t targetRow = GetDibRowLength(dib);
    uint8_t* bits = GetDibBits(dib);
    for (int64_t r = 0; r < height; ++r) {
        const uint8_t* source = data + h.pixelOffset + r * sourceRow;
        // Bottom-up in the file is our order; top-down rows are turned over.
        uint8_t* target = bits + (h.height < 0 ? height - 1 - r : r) * targetRow;
        if (bitfields) {
            ConvertBitfieldRow(source, target, h);
        } else {
            std::memcpy(target, source, sourceRow);
        }
    }
    return dib;
}

PackedDib ReadDibFile(QIODevice& file) {
    qint64 available = file.size() - file.pos();
    if (available <= 0 || available > kMaxBmpFileSize) return {};
    QByteArray bytes = file.read(available);
    // A short read gives null as well.
    if (bytes.size() != available) return {};
    return ReadDibBytes(reinterpret_cast<const uint8_t*>(bytes.constData()), bytes.size());
}

PackedDib ReadDibPath(const std::string& path) {
    QFile file;
    if (!platform::OpenRegularFile(file, path)) return {};
    return ReadDibFile(file);
}

bool SaveDibFile(const PackedDib& dib, QIODevice& file) {
    // Only 40-byte headers are written, because the pixel offset below counts exactly 40 header
    // bytes before the table.
    if (!IsDibValid(dib) || IsCoreHeader(dib)) return false;
    const DWORD compression = GetDibCompression(dib);
    uint64_t table = GetDibPaletteSize(dib);
    // Run-length pixels have no fixed row size, so their length comes from the header's image-size
    // field; other pictures take row length × height.
    uint64_t image = compression == BI_RLE8 || compression == BI_RLE4
                         ? GetDibImageSizeField(dib)
                         : uint64_t{GetDibRowLength(dib)} * GetDibHeight(dib);
    uint64_t dibSize = 40 + table + image;
    // The DIB block must really hold header, table and pixels, and the file size must fit the
    // header's 32-bit field.
    if (dibSize > dib.Size() || dibSize + kFileHeaderSize > UINT32_MAX) return false;
    // The rest of the array, the reserved words included, starts at zero.
    uint8_t fileHeader[kFileHeaderSize] = {'B', 'M'};
    le::Write32(fileHeader + 2, static_cast<uint32_t>(dibSize + kFileHeaderSize));
    // Example: an 8-bit picture with 256 entries gets 14 + 40 + 1024 = 1078.
    le::Write32(fileHeader + 10, static_cast<uint32_t>(kFileHeaderSize + 40 + table));
    uint8_t header[40];
    std::memcpy(header, dib.Data(), 40);
    // Byte 20 of the 40-byte header is the image size; it is set in the copy, so the DIB itself is
    // not changed.
    le::Write32(header + 20, static_cast<uint32_t>(image));
    auto write = [&file](const void* p, qint64 n) {
        return file.write(static_cast<const char*>(p), n) == n;
    };
    return write(fileHeader, kFileHeaderSize) && write(header, 40) &&
           write(dib.Data() + 40, static_cast<qint64>(table + image));
}

bool SaveDibToPath(const PackedDib& dib, const std::string& path) {
    // Named only once whole and on the disk, by the path's own bytes.
    platform::ReplacementFile out(path, {.hiddenPrefix = platform::kSaveHiddenPrefix, .unnamed = true});
    if (!out.Create()) return false;
    QFile file;
    // The QFile borrows the replacement file's descriptor and leaves it open when closed, so
    // Commit still has its handle.
    if (!file.open(out.Descriptor(), QIODevice::WriteOnly, QFileDevice::DontCloseHandle)) return false;
    const bool written = SaveDibFile(dib, file) && file.flush();
    file.close();
    return written && out.Commit();
}

RgbBuffer ReadBmpToRgb(const std::string& path, UINT& width, UINT& height) {
    width = height = 0;
    PackedDib dib = ReadDibPath(path);
    return dib ? DibToRgb(dib, width, height) : RgbBuffer();
}
