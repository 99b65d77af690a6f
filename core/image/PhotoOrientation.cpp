#include "core/image/PhotoOrientation.h"

#include "core/image/ExifReader.h"

#include <cstring>
#include <iterator>

namespace {

constexpr unsigned kTagOrientation = 0x0112;
constexpr unsigned kTagExifDirectory = 0x8769;
constexpr unsigned kTagInteropDirectory = 0xA005;
constexpr unsigned kFormatShort = 3;

// The body of the first APP1 segment carrying "Exif" before the image data; null when none.
uint8_t* FindExifBody(uint8_t* bytes, size_t size, size_t& bodyLength) {
    if (size < 4 || bytes[0] != 0xFF || bytes[1] != 0xD8) return nullptr;
    size_t at = 2;
    while (at + 4 <= size) {
        if (bytes[at] != 0xFF) return nullptr;
        const uint8_t marker = bytes[at + 1];
        if (marker == 0xFF) {  // fill byte before a marker
            ++at;
            continue;
        }
        if (marker == 0xDA || marker == 0xD9) return nullptr;  // image data: no EXIF before it
        const size_t length = size_t{bytes[at + 2]} << 8 | bytes[at + 3];
        if (length < 2 || at + 2 + length > size) return nullptr;
        uint8_t* body = bytes + at + 4;
        if (marker == 0xE1 && length - 2 >= 6 && std::memcmp(body, "Exif\0\0", 6) == 0) {
            bodyLength = length - 2;
            return body;
        }
        at += 2 + length;
    }
    return nullptr;
}

// Pixel (x, y) of the stored picture for pixel (X, Y) of the upright one.
struct SourceOf {
    int orientation;
    UINT width, height;  // stored size
    void operator()(UINT X, UINT Y, UINT& x, UINT& y) const {
        switch (orientation) {
        case 2: x = width - 1 - X; y = Y; break;
        case 3: x = width - 1 - X; y = height - 1 - Y; break;
        case 4: x = X; y = height - 1 - Y; break;
        case 5: x = Y; y = X; break;
        case 6: x = Y; y = height - 1 - X; break;
        case 7: x = width - 1 - Y; y = height - 1 - X; break;
        case 8: x = width - 1 - Y; y = X; break;
        default: x = X; y = Y; break;
        }
    }
};

}  // namespace

int ExifOrientationOfSegment(const uint8_t* body, size_t bodyLength) {
    if (!body || bodyLength + 2 > 0xFFFF) return 1;
    ExifSummary summary;
    CExifReader reader(&summary);
    // The editor takes the tag only from a block its reader accepts whole; so do we.
    if (!reader.DecodeExifSegment(body, static_cast<unsigned>(bodyLength + 2))) return 1;
    return summary.orientation >= 1 && summary.orientation <= 8 ? summary.orientation : 1;
}

int JpegFileOrientation(const uint8_t* bytes, size_t size) {
    size_t bodyLength = 0;
    const uint8_t* body = FindExifBody(const_cast<uint8_t*>(bytes), size, bodyLength);
    return body ? ExifOrientationOfSegment(body, bodyLength) : 1;
}

RgbBuffer OrientPixels(const uint8_t* pixels, UINT& width, UINT& height, uint64_t rowLength,
                       bool bottomUp, int orientation) {
    const UINT uprightWidth = OrientationSwapsSides(orientation) ? height : width;
    const UINT uprightHeight = OrientationSwapsSides(orientation) ? width : height;
    const uint64_t uprightRowLength =
        bottomUp ? AlignedRowLength(uprightWidth) : uint64_t{uprightWidth} * 3;
    RgbBuffer upright = AllocateImageBuffer(uprightRowLength * uprightHeight);
    if (!upright) return upright;
    const SourceOf source{orientation, width, height};
    auto rowOf = [bottomUp](uint8_t* base, UINT y, UINT rows, uint64_t length) {
        return base + uint64_t{bottomUp ? rows - 1 - y : y} * length;
    };
    for (UINT Y = 0; Y < uprightHeight; ++Y) {
        uint8_t* target = rowOf(upright.get(), Y, uprightHeight, uprightRowLength);
        for (UINT X = 0; X < uprightWidth; ++X) {
            UINT x = 0, y = 0;
            source(X, Y, x, y);
            const uint8_t* from = rowOf(const_cast<uint8_t*>(pixels), y, height, rowLength) + uint64_t{x} * 3;
            std::memcpy(target + uint64_t{X} * 3, from, 3);
        }
        // Padding is part of DIB rows that may reach a file: keep it deterministic.
        std::memset(target + uint64_t{uprightWidth} * 3, 0, uprightRowLength - uint64_t{uprightWidth} * 3);
    }
    width = uprightWidth;
    height = uprightHeight;
    return upright;
}

bool SetExifOrientationUpright(uint8_t* body, size_t bodyLength) {
    if (!body || bodyLength < 6 + 8 || std::memcmp(body, "Exif\0\0", 6) != 0) return false;
    uint8_t* base = body + 6;
    const size_t blockLength = bodyLength - 6;
    const bool big = base[0] == 'M' && base[1] == 'M';
    if (!big && !(base[0] == 'I' && base[1] == 'I')) return false;
    auto get16 = [big](const uint8_t* p) { return big ? unsigned(p[0] << 8 | p[1]) : unsigned(p[1] << 8 | p[0]); };
    auto get32 = [big](const uint8_t* p) {
        return big ? uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | p[3]
                   : uint32_t{p[3]} << 24 | uint32_t{p[2]} << 16 | uint32_t{p[1]} << 8 | p[0];
    };
    // The first directory and the Exif and Interop directories below it: a tag in a
    // sub-directory is no reading of ours, but another program may take it and turn the upright
    // picture again. The thumbnail's directory describes the thumbnail and stays as it is.
    bool set = false;
    uint64_t directories[4] = {get32(base + 4)};
    for (size_t walked = 0, count = 1; walked < count; ++walked) {
        const uint64_t at = directories[walked];
        if (at < 8 || at + 2 > blockLength)
            continue;
        const unsigned entries = get16(base + at);
        if (at + 2 + 12 * uint64_t{entries} > blockLength)
            continue;
        for (unsigned i = 0; i < entries; ++i) {
            uint8_t* entry = base + at + 2 + 12 * i;
            const unsigned tag = get16(entry);
            const bool link =
                (tag == kTagExifDirectory || tag == kTagInteropDirectory) && get32(entry + 4) == 1;
            if (link && count < std::size(directories))
                directories[count++] = get32(entry + 8);
            if (tag != kTagOrientation || get16(entry + 2) != kFormatShort || get32(entry + 4) != 1)
                continue;
            entry[8] = big ? 0 : 1;
            entry[9] = big ? 1 : 0;
            set = true;
        }
    }
    return set;
}
