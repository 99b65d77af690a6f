/*
 * Rewrites a copy of an Exif block so it describes a saved picture. TiffBlock reads and writes the
 * TIFF structure in its byte order, with bounds checks. Rewriter walks the first directory and the
 * Exif, GPS and interoperability directories it links to, setting orientation to 1, sizes to the
 * saved width and height, and resolutions to the saved dpi in inches, while tracking where the
 * data those directories use ends. The link to the next directory is then cleared, and the
 * thumbnail's bytes are cut when they lie past that end. A malformed header or first directory
 * gives an empty string.
 */
#include "editor/image/ExifRewrite.h"

#include <algorithm>
#include <cstring>
#include <set>

namespace {

constexpr size_t kTiffStart = 6;  // after "Exif\0\0"

enum : uint16_t {
    kTagWidth = 0x0100,
    kTagLength = 0x0101,
    kTagOrientation = 0x0112,
    kTagXResolution = 0x011A,
    kTagYResolution = 0x011B,
    kTagResolutionUnit = 0x0128,
    kTagExifDirectory = 0x8769,
    kTagGpsDirectory = 0x8825,
    kTagPixelXDimension = 0xA002,
    kTagPixelYDimension = 0xA003,
    kTagInteropDirectory = 0xA005,
};

enum : uint16_t { kShort = 3, kLong = 4, kRational = 5, kIfd = 13 };

// These are the bytes per value of each TIFF field type; unknown types give 0, so their values
// count as held inside the entry.
unsigned TypeSize(uint16_t type) {
    switch (type) {
        case 1:
        case 2:
        case 6:
        case 7:
            return 1;
        case 3:
        case 8:
            return 2;
        case 4:
        case 9:
        case 11:
        case 13:
            return 4;
        case 5:
        case 10:
        case 12:
            return 8;
        default:
            return 0;
    }
}

// The TIFF structure inside the block; every offset is from the TIFF header and checked
// against the block's end before use.
class TiffBlock {
public:
    explicit TiffBlock(std::string& bytes) : m_bytes(bytes) {}

    bool ReadHeader() {
        // The block needs the 6-byte "Exif\0\0" prefix plus the 8-byte TIFF header: byte order
        // mark, 42, and the offset of the first directory.
        if (m_bytes.size() < kTiffStart + 8 ||
            m_bytes.compare(0, 6, std::string("Exif\0\0", 6)) != 0)
            return false;
        const char* order = m_bytes.data() + kTiffStart;
        if (std::memcmp(order, "II", 2) == 0) {
            m_bigEndian = false;
        } else if (std::memcmp(order, "MM", 2) == 0) {
            m_bigEndian = true;
        } else {
            return false;
        }
        return Get16(2) == 42;
    }

    uint64_t Size() const { return m_bytes.size() - kTiffStart; }
    bool Fits(uint64_t offset, uint64_t count) const {
        // The test avoids computing offset + count, so it cannot overflow: with Size() 100,
        // Fits(96, 4) holds and Fits(97, 4) does not.
        return offset <= Size() && count <= Size() - offset;
    }

    uint16_t Get16(uint64_t at) const {
        const auto* p = reinterpret_cast<const uint8_t*>(m_bytes.data() + kTiffStart + at);
        return m_bigEndian ? uint16_t(p[0] << 8 | p[1]) : uint16_t(p[1] << 8 | p[0]);
    }
    uint32_t Get32(uint64_t at) const {
        // 32-bit values are read as two 16-bit halves; in little-endian order the second half is
        // the high one.
        const uint32_t a = Get16(at), b = Get16(at + 2);
        return m_bigEndian ? (a << 16 | b) : (b << 16 | a);
    }
    void Put16(uint64_t at, uint16_t v) {
        char* p = m_bytes.data() + kTiffStart + at;
        p[m_bigEndian ? 0 : 1] = char(v >> 8);
        p[m_bigEndian ? 1 : 0] = char(v & 0xFF);
    }
    void Put32(uint64_t at, uint32_t v) {
        Put16(at + (m_bigEndian ? 0 : 2), uint16_t(v >> 16));
        Put16(at + (m_bigEndian ? 2 : 0), uint16_t(v & 0xFFFF));
    }
    void Cut(uint64_t at) { m_bytes.resize(kTiffStart + at); }

private:
    std::string& m_bytes;
    bool m_bigEndian = false;
};

class Rewriter {
public:
    Rewriter(TiffBlock& tiff, const SavedPictureFacts& facts) : m_tiff(tiff), m_facts(facts) {}

    // Updates one directory and those it links to; answers the offset of its link to the next
    // directory, or 0 when the directory does not fit the block.
    uint64_t Directory(uint64_t at, int depth) {
        // m_visited stops directories that link in a loop, and depth limits nesting to 3 links
        // below the first directory.
        if (depth > 3 || !m_visited.insert(at).second || !m_tiff.Fits(at, 2))
            return 0;
        const unsigned count = m_tiff.Get16(at);
        // Entries are 12 bytes each after the 2-byte count: 10 entries at offset 8 put the link at
        // 130, so 134 bytes must fit.
        const uint64_t linkAt = at + 2 + uint64_t{count} * 12;
        if (!m_tiff.Fits(at, linkAt + 4 - at))
            return 0;
        m_usedEnd = std::max(m_usedEnd, linkAt + 4);
        // Entries are handled only after the whole directory is known to fit, so Entry does no
        // bounds checks of its own.
        for (unsigned i = 0; i < count; ++i) Entry(at + 2 + uint64_t{i} * 12, depth);
        return linkAt;
    }

    uint64_t UsedEnd() const { return m_usedEnd; }

private:
    void Entry(uint64_t at, int depth) {
        const uint16_t tag = m_tiff.Get16(at), type = m_tiff.Get16(at + 2);
        const uint32_t count = m_tiff.Get32(at + 4);
        // Values over 4 bytes lie at the offset held in the entry's last 4 bytes; those that fit
        // extend m_usedEnd.
        const uint64_t bytes = uint64_t{TypeSize(type)} * count;
        const uint32_t value = m_tiff.Get32(at + 8);
        if (bytes > 4 && m_tiff.Fits(value, bytes))
            m_usedEnd = std::max(m_usedEnd, value + bytes);
        switch (tag) {
            case kTagOrientation:
                // 1 is the TIFF orientation for no rotation or mirroring.
                if (type == kShort && count == 1)
                    m_tiff.Put16(at + 8, 1);
                break;
            case kTagWidth:
            case kTagPixelXDimension:
                PutSize(at, type, count, m_facts.width);
                break;
            case kTagLength:
            case kTagPixelYDimension:
                PutSize(at, type, count, m_facts.height);
                break;
            case kTagXResolution:
                PutResolution(type, count, value, m_facts.dpiX);
                break;
            case kTagYResolution:
                PutResolution(type, count, value, m_facts.dpiY);
                break;
            case kTagResolutionUnit:
                if (type == kShort && count == 1)
                    m_tiff.Put16(at + 8, 2);  // inches
                break;
            case kTagExifDirectory:
            case kTagGpsDirectory:
            case kTagInteropDirectory:
                // The next-directory links of these sub-directories are not followed.
                if ((type == kLong || type == kIfd) && count == 1)
                    Directory(value, depth + 1);
                break;
            default:
                break;
        }
    }

    // A size becomes one LONG whatever it was: a SHORT cannot hold every width.
    void PutSize(uint64_t at, uint16_t type, uint32_t count, int32_t size) {
        if ((type != kShort && type != kLong) || count != 1)
            return;
        // The type becomes LONG, and the count of 1 keeps the value inside the entry's 4 value
        // bytes.
        m_tiff.Put16(at + 2, kLong);
        m_tiff.Put32(at + 8, static_cast<uint32_t>(size));
    }

    void PutResolution(uint16_t type, uint32_t count, uint32_t at, int32_t dpi) {
        if (type != kRational || count != 1 || !m_tiff.Fits(at, 8) || dpi <= 0)
            return;
        // The rational is dpi over 1, so 300 dpi is stored as 300/1.
        m_tiff.Put32(at, static_cast<uint32_t>(dpi));
        m_tiff.Put32(at + 4, 1);
    }

    TiffBlock& m_tiff;
    const SavedPictureFacts& m_facts;
    std::set<uint64_t> m_visited;
    // Counting starts past the 8-byte TIFF header.
    uint64_t m_usedEnd = 8;
};

}  // namespace

std::string RewriteExifBlock(const std::string& block, const SavedPictureFacts& facts) {
    std::string bytes = block;
    TiffBlock tiff(bytes);
    if (!tiff.ReadHeader())
        return {};
    Rewriter rewriter(tiff, facts);
    // Bytes 4 to 7 of the TIFF header give the offset of the first directory.
    const uint64_t linkAt = rewriter.Directory(tiff.Get32(4), 0);
    if (linkAt == 0)
        return {};
    const uint32_t thumbnailDirectory = tiff.Get32(linkAt);
    // The chain always ends after the first directory, whether or not the thumbnail's bytes are
    // cut.
    tiff.Put32(linkAt, 0);
    // The thumbnail usually closes the block: what lies past everything the photo's own
    // directories use is its directory and picture.
    if (thumbnailDirectory != 0 && thumbnailDirectory >= rewriter.UsedEnd() &&
        tiff.Fits(thumbnailDirectory, 0))
        tiff.Cut(thumbnailDirectory);
    return bytes;
}
