/*
 * Reads a JPEG's marker segments up to the start of scan and fills an ExifSummary from the frame
 * header, the first comment and the EXIF APP1 block. DecodeFile keeps each segment's bytes, length
 * field included, in m_segments and hands them to ProcessSof, ProcessComment or DecodeExifSegment.
 * The EXIF path checks the TIFF header, then WalkDirectory follows the directory chain and
 * sub-directory pointers, storing known tags through NumericValue and StoreTag. m_bigEndian sets
 * the byte order for Get16 and Get32, and m_visited with the depth limit stops looping links;
 * errors are left as text in m_lastError.
 */
#include "core/image/ExifReader.h"

#include <QBuffer>
#include <QIODevice>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdint>
#include <cstring>

namespace {

constexpr size_t kMaxSegments = 20;
constexpr int kMaxPadding = 6;
// Directories chained deeper than this are not a camera's: the walk stops there.
constexpr int kMaxDirectoryDepth = 16;

// Bytes per component of TIFF format codes 1 to 12 (byte, ASCII, short, long, rational, signed
// byte, undefined, signed short, signed long, signed rational, float, double); code 0 has none.
const unsigned kFormatSize[13] = {0, 1, 1, 2, 4, 8, 1, 1, 2, 4, 8, 4, 8};

// SOF0 to SOF15 carry the frame size; C4, C8 and CC share the range but are the Huffman table, a
// reserved code and the arithmetic conditioning marker.
bool IsFrameHeader(int marker) {
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

// Unit codes to inches; 0 when the code is not one of them (the field then stays as it was).
float UnitLength(int code) {
    // Code 1 (no unit) and 2 count as inches, 3 as centimetres, 4 as millimetres and 5 as
    // micrometres, each given in inches.
    switch (code) {
    case 1:
    case 2: return 1.0f;
    case 3: return 0.3937007874f;
    case 4: return 0.03937007874f;
    case 5: return 0.00003937007874f;
    default: return 0.0f;
    }
}

// Text of a value into a field of `capacity` characters and its NUL, never past the value.
void CopyText(char* field, size_t capacity, const uint8_t* value, uint64_t byteCount) {
    // field must hold capacity + 1 bytes; a longer value is cut, and a shorter one keeps any NUL
    // it carries.
    size_t n = static_cast<size_t>(std::min<uint64_t>(byteCount, capacity));
    std::memcpy(field, value, n);
    field[n] = '\0';
}

// A value as a 32-bit integer, truncated, saturating instead of overflowing.
int32_t ToInt32(double value) {
    if (!(value == value)) return 0;  // NaN from a float tag
    if (value >= 2147483647.0) return INT32_MAX;
    if (value <= -2147483648.0) return INT32_MIN;
    return static_cast<int32_t>(value);
}

}  // namespace

// Without a caller's summary the reader fills one it owns; either way every field starts at zero,
// which later code reads as unset.
CExifReader::CExifReader(ExifSummary* summary) : m_summary(summary) {
    if (!m_summary) {
        m_ownSummary = std::make_unique<ExifSummary>();
        m_summary = m_ownSummary.get();
    }
    std::memset(m_summary, 0, sizeof(ExifSummary));
}

uint16_t CExifReader::Get16(const uint8_t* p) const {
    return m_bigEndian ? static_cast<uint16_t>(p[0] << 8 | p[1]) : static_cast<uint16_t>(p[1] << 8 | p[0]);
}

uint32_t CExifReader::Get32(const uint8_t* p) const {
    return m_bigEndian ? (uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | p[3])
                       : (uint32_t{p[3]} << 24 | uint32_t{p[2]} << 16 | uint32_t{p[1]} << 8 | p[0]);
}

BOOL CExifReader::DecodeBytes(const uint8_t* data, size_t size) {
    // fromRawData wraps the bytes without copying, so data must stay valid until DecodeFile
    // returns.
    QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    return DecodeFile(buffer);
}

BOOL CExifReader::DecodeFile(QIODevice& file) {
    char start[2];
    if (file.read(start, 2) != 2 || static_cast<uint8_t>(start[0]) != 0xFF ||
        static_cast<uint8_t>(start[1]) != 0xD8) {
        return FALSE;  // album page files ("X9K") carry no EXIF data for us
    }
    bool commentSeen = false;
    while (m_segments.size() < kMaxSegments) {
        int marker = 0;
        char c = 0;
        // Up to six 0xFF fill bytes may come before a marker; the first other byte read is taken
        // as the marker code.
        for (int padding = 0;; ++padding) {
            if (!file.getChar(&c)) {
                m_lastError = "Premature end of file?";
                return FALSE;
            }
            if (static_cast<uint8_t>(c) != 0xFF) break;
            if (padding == kMaxPadding) {
                std::fputs("too many padding unsigned chars\n", stdout);
                return FALSE;
            }
        }
        marker = static_cast<uint8_t>(c);
        uint8_t lengthBytes[2];
        if (file.read(reinterpret_cast<char*>(lengthBytes), 2) != 2) {
            m_lastError = "Premature end of file?";
            return FALSE;
        }
        // The big-endian length counts its own two bytes, so 2 means an empty body and anything
        // less is malformed.
        const unsigned length = static_cast<unsigned>(lengthBytes[0] << 8 | lengthBytes[1]);
        if (length < 2) {
            m_lastError = "invalid marker";
            return FALSE;
        }
        Segment segment;
        segment.marker = marker;
        segment.data.resize(length);
        segment.data[0] = lengthBytes[0];
        segment.data[1] = lengthBytes[1];
        if (file.read(reinterpret_cast<char*>(segment.data.data() + 2), length - 2) != qint64{length - 2}) {
            m_lastError = "Premature end of file?";
            return FALSE;
        }
        const uint8_t* body = segment.data.data() + 2;
        if (IsFrameHeader(marker)) {
            ProcessSof(segment.data.data(), length, marker);
        } else if (marker == 0xD9) {
            std::fputs("No image in jpeg!\n", stdout);
            return FALSE;
        } else if (marker == 0xDA) {
            return TRUE;
        } else if (marker == 0xE1) {
            // APP1 segments that are not EXIF, like APP0 below, are skipped without being kept or
            // counted.
            if (length < 6 || std::memcmp(body, "Exif", 4) != 0) continue;  // not EXIF: dropped
            m_segments.push_back(std::move(segment));
            const Segment& kept = m_segments.back();
            m_summary->isExif = DecodeExifSegment(kept.data.data() + 2, length) != FALSE;
            continue;
        } else if (marker == 0xFE) {
            if (commentSeen) continue;
            commentSeen = true;
            ProcessComment(segment.data.data(), length);
        } else if (marker == 0xE0) {
            continue;
        }
        m_segments.push_back(std::move(segment));
    }
    m_lastError = "Too many sections in jpg file";
    return FALSE;
}

void CExifReader::ProcessSof(const uint8_t* segment, unsigned length, int marker) {
    // After the two length bytes and the sample precision, bytes 3-4 hold the height and 5-6 the
    // width, both big-endian, and byte 7 the component count.
    if (length < 8) return;  // too short to hold size and component count
    m_summary->height = segment[3] << 8 | segment[4];
    m_summary->width = segment[5] << 8 | segment[6];
    m_summary->isColor = segment[7] == 3 ? 1 : 0;
    m_summary->process = marker;
}

void CExifReader::ProcessComment(const uint8_t* segment, unsigned length) {
    // At most the first 1000 bytes, length field included, are read; for "a\r\nb" the CR is
    // dropped, giving "a\nb", while other control bytes become '?'.
    const unsigned end = std::min(length, 1000u);
    size_t out = 0;
    for (unsigned i = 2; i < end; ++i) {
        uint8_t c = segment[i];
        if (c == '\r' && i + 1 < end && segment[i + 1] == '\n') continue;
        bool keep = c == '\t' || c == '\n' || c >= 0x20;
        m_summary->comments[out++] = keep ? static_cast<char>(c) : '?';
    }
    m_summary->comments[out] = '\0';
}

BOOL CExifReader::DecodeExifSegment(const uint8_t* body, unsigned length) {
    // A comment segment read before this block is cleared here; one read after it replaces the
    // EXIF comment.
    m_summary->flashUsed = 0;
    m_summary->comments[0] = '\0';
    m_largestDimension = 0;
    m_visited.clear();
    // Identifier (6) and TIFF header (8) must both be inside the body of length − 2 bytes.
    if (length < 2 + 6 || std::memcmp(body, "Exif\0\0", 6) != 0) {
        m_lastError = "Incorrect Exif header";
        return FALSE;
    }
    if (length < 2 + 6 + 8) {
        m_lastError = "Invalid Exif alignment marker.";
        return FALSE;
    }
    const uint8_t* base = body + 6;
    if (std::memcmp(base, "II", 2) == 0) {
        m_bigEndian = false;
    } else if (std::memcmp(base, "MM", 2) == 0) {
        m_bigEndian = true;
    } else {
        m_lastError = "Invalid Exif alignment marker.";
        return FALSE;
    }
    if (Get16(base + 2) != 42) {
        m_lastError = "Invalid Exif start (1)";
        return FALSE;
    }
    // The block after the identifier holds length - 8 bytes; the first directory lies wherever
    // the header says inside it (cameras put maker data before it).
    const unsigned blockLength = length - 8;
    // With length 1000 the body holds 998 bytes and the TIFF block after the 6-byte identifier
    // 992; all offsets below count from base.
    const uint32_t firstOffset = Get32(base + 4);
    // Offsets below 8 would point into the TIFF header itself; the + 2 makes sure the entry count
    // can be read.
    if (firstOffset < 8 || uint64_t{firstOffset} + 2 > blockLength) {
        m_lastError = "Suspicious offset of first IFD value";
        return FALSE;
    }
    if (!ProcessIfd(base + firstOffset, base, blockLength, *m_summary)) return FALSE;
    // CCD width in millimetres: pixels across divided by pixels per unit, times inches per unit,
    // times 25.4. For 3000 pixels at 1000 per centimetre: 3 cm, 1.18 in, 30 mm.
    if (m_summary->focalPlaneXRes != 0) {
        m_summary->ccdWidth = static_cast<float>(m_largestDimension * m_summary->focalPlaneUnits * 25.4 /
                                                 m_summary->focalPlaneXRes);
    }
    return TRUE;
}

BOOL CExifReader::ProcessIfd(const uint8_t* directory, const uint8_t* base, unsigned length,
                             ExifSummary& summary) {
    return WalkDirectory(directory, base, length, summary, 0, false);
}

BOOL CExifReader::WalkDirectory(const uint8_t* directory, const uint8_t* base, unsigned length,
                                ExifSummary& summary, int depth, bool thumbnailDirectory) {
    const uint64_t start = static_cast<uint64_t>(directory - base);
    if (start + 2 > length) {
        m_lastError = "Illegally sized directory";
        return FALSE;
    }
    // A directory met again (or a chain too deep) would be walked without end.
    if (depth > kMaxDirectoryDepth || !m_visited.insert(directory).second) {
        m_lastError = "Illegal subdirectory link";
        return FALSE;
    }
    const unsigned count = Get16(directory);
    if (start + 2 + 12 * uint64_t{count} > length) {
        m_lastError = "Illegally sized directory";
        return FALSE;
    }
    uint32_t thumbnailOffset = 0, thumbnailLength = 0;
    for (unsigned i = 0; i < count; ++i) {
        const uint8_t* entry = directory + 2 + 12 * i;
        const unsigned tag = Get16(entry);
        const unsigned format = Get16(entry + 2);
        const uint32_t components = Get32(entry + 4);
        if (format >= 13) {
            m_lastError = "Illegal format code in EXIF dir";
            return FALSE;
        }
        // Values over 4 bytes lie elsewhere in the block at the offset the entry holds; smaller
        // ones sit in the entry itself. Example: 2 rationals are 16 bytes, so they are read from
        // base + offset.
        const uint64_t byteCount = uint64_t{components} * kFormatSize[format];
        const uint8_t* value = entry + 8;
        if (byteCount > 4) {
            const uint32_t offset = Get32(entry + 8);
            if (uint64_t{offset} + byteCount > length) {
                m_lastError = "Illegal pointer offset value in EXIF.";
                return FALSE;
            }
            value = base + offset;
        }
        // Tags 0x0201 and 0x0202 give the embedded JPEG thumbnail's offset and length; a negative
        // value counts as 0, which leaves no thumbnail.
        if (tag == 0x0201) thumbnailOffset = static_cast<uint32_t>(std::max(ToInt32(NumericValue(format, value, byteCount)), 0));
        if (tag == 0x0202) thumbnailLength = static_cast<uint32_t>(std::max(ToInt32(NumericValue(format, value, byteCount)), 0));
        // 0x8769 points to the Exif sub-directory and 0xA005 to the interoperability one; each is
        // walked one level deeper in the same mode.
        if (tag == 0x8769 || tag == 0xA005) {
            const uint32_t offset = byteCount >= 4 ? Get32(value) : 0;
            if (offset >= length) {
                m_lastError = "Illegal subdirectory link";
                return FALSE;
            }
            // A fault inside leaves its text but does not end this directory.
            WalkDirectory(base + offset, base, length, summary, depth + 1, thumbnailDirectory);
            continue;
        }
        // The thumbnail's directory describes the thumbnail: its resolution and orientation
        // are not the photo's.
        if (thumbnailDirectory)
            continue;
        // The orientation counts only in the first directory, where the standard puts it and
        // where Rotate writes 1: a copy of the tag in a sub-directory would turn a turned photo
        // again.
        if (tag == 0x0112 && depth > 0)
            continue;
        StoreTag(tag, format, value, byteCount, summary);
    }
    const uint64_t linkAt = start + 2 + 12 * uint64_t{count};
    // The 4-byte link to the next directory is read only when it lies inside the block; otherwise
    // the chain ends here.
    const uint32_t next = linkAt + 4 <= length ? Get32(directory + 2 + 12 * count) : 0;
    if (next != 0) {
        if (next >= length) {
            m_lastError = "Illegal subdirectory link";
            return FALSE;
        }
        // The directory after the photo's is the embedded thumbnail's.
        WalkDirectory(base + next, base, length, summary, depth + 1, true);
    }
    // Only a thumbnail lying wholly inside the block is recorded, as a pointer into the block.
    if (thumbnailOffset != 0 && thumbnailLength != 0 &&
        uint64_t{thumbnailOffset} + thumbnailLength <= length) {
        summary.thumbnail = base + thumbnailOffset;
        summary.thumbnailSize = thumbnailLength;
    }
    return TRUE;
}

double CExifReader::NumericValue(unsigned format, const uint8_t* value, uint64_t byteCount) const {
    // A value shorter than one component of its format, or of a format without a size, reads as 0.
    if (format >= 13 || byteCount < kFormatSize[format] || kFormatSize[format] == 0) return 0;
    switch (format) {
    case 1: return value[0];
    case 6: return static_cast<int8_t>(value[0]);
    case 3: return Get16(value);
    case 8: return static_cast<int16_t>(Get16(value));
    case 4: return Get32(value);
    case 9: return static_cast<int32_t>(Get32(value));
    case 5:
    case 10: {
        // Both parts as signed, as cameras write "infinity" as 0xFFFFFFFF/1 meaning −1.
        int32_t numerator = static_cast<int32_t>(Get32(value));
        int32_t denominator = static_cast<int32_t>(Get32(value + 4));
        return denominator == 0 ? 0.0 : static_cast<double>(numerator) / denominator;
    }
    case 11: {
        float f;
        std::memcpy(&f, value, 4);
        return f;
    }
    case 12: {
        double d;
        std::memcpy(&d, value, 8);
        return d;
    }
    default: return 0;
    }
}

void CExifReader::StoreTag(unsigned tag, unsigned format, const uint8_t* value, uint64_t byteCount,
                           ExifSummary& s) {
    auto number = [&] { return NumericValue(format, value, byteCount); };
    auto asFloat = [&] { return static_cast<float>(number()); };
    auto asInt = [&] { return ToInt32(number()); };
    switch (tag) {
    case 0x010F: CopyText(s.make, 31, value, byteCount); break;
    case 0x0110: CopyText(s.model, 39, value, byteCount); break;
    case 0x0112: {
        int32_t orientation = asInt();
        // Orientations 1 to 8 are the eight turned or mirrored layouts; any other value is stored
        // as 0 with an error text, and decoding goes on.
        if (orientation < 1 || orientation > 8) {
            m_lastError = "Undefined rotation value";
            orientation = 0;
        }
        s.orientation = orientation;
        break;
    }
    case 0x011A: s.xResolution = asFloat(); break;
    case 0x011B: s.yResolution = asFloat(); break;
    case 0x0128:
        if (float unit = UnitLength(asInt()); unit != 0) s.resolutionUnit = unit;
        break;
    case 0x829A: s.exposureTime = asFloat(); break;
    case 0x829D: s.fNumber = asFloat(); break;
    case 0x8822: s.exposureProgram = asInt(); break;
    case 0x8827: {
        // Some cameras store the ISO divided by 200.
        double iso = std::trunc(number());
        // Example: a stored 2 becomes ISO 400, while 100 stays 100.
        s.isoEquivalent = ToInt32(iso < 50 ? iso * 200 : iso);
        break;
    }
    case 0x9000: CopyText(s.version, 4, value, byteCount); break;
    case 0x9003: CopyText(s.dateTime, 19, value, byteCount); break;
    case 0x9102: s.compressionLevel = asInt(); break;
    case 0x9201:
        // Shutter speed is an APEX value: 7 gives 1/2^7 = 1/128 s; it is used only when no
        // exposure time was stored before it.
        if (s.exposureTime == 0) s.exposureTime = static_cast<float>(1.0 / std::exp2(number()));
        break;
    case 0x9202:
        // Aperture in APEX: 4 gives f/2^(4/2) = f/4, again only when no f-number was stored before
        // it.
        if (s.fNumber == 0) s.fNumber = static_cast<float>(std::exp2(number() / 2));
        break;
    case 0x9203: s.brightness = asFloat(); break;
    case 0x9204: s.exposureBias = asFloat(); break;
    case 0x9206: s.subjectDistance = asFloat(); break;
    case 0x9207: s.meteringMode = asInt(); break;
    case 0x9208: s.lightSource = asInt(); break;
    // The low three bits say whether the flash fired and whether its return was detected; any of
    // them set counts as used.
    case 0x9209: s.flashUsed = (asInt() & 7) ? 1 : 0; break;
    case 0x920A: s.focalLength = asFloat(); break;
    case 0x9286: {
        std::string text(reinterpret_cast<const char*>(value), static_cast<size_t>(byteCount));
        // Trailing blanks become NULs, so a padded comment ends where its words end.
        for (size_t i = text.size(); i > 0 && text[i - 1] == ' '; --i) text[i - 1] = '\0';
        size_t from = 0;
        // The first 8 bytes name the character code; after "ASCII" the text starts at the first
        // byte in 5 to 9 that is neither NUL nor blank, so "ASCII\0\0\0Hello" starts at 8; if
        // there is none the comment is empty.
        if (text.compare(0, 5, "ASCII") == 0) {
            from = text.size();
            for (size_t i = 5; i < 10 && i < text.size(); ++i) {
                if (text[i] != '\0' && text[i] != ' ') {
                    from = i;
                    break;
                }
            }
        }
        // strlen stops at the first NUL, so text after a NUL and the blanks turned into NULs above
        // are not copied.
        std::string comment = text.substr(std::min(from, text.size()));
        CopyText(s.comments, 199, reinterpret_cast<const uint8_t*>(comment.c_str()),
                 std::strlen(comment.c_str()));
        break;
    }
    case 0xA002:
    case 0xA003: m_largestDimension = std::max(m_largestDimension, asInt()); break;
    case 0xA20E: s.focalPlaneXRes = asFloat(); break;
    case 0xA20F: s.focalPlaneYRes = asFloat(); break;
    case 0xA210:
        if (float unit = UnitLength(asInt()); unit != 0) s.focalPlaneUnits = unit;
        break;
    default: break;
    }
}
