/*
 * Builds a little-endian TIFF structure with two directories, a main one and a sub-directory of
 * shot settings, and wraps it as an APP1 "Exif" segment spliced into a JPEG. Each Entry carries
 * its value already encoded. Directory lays out the 12-byte records and appends longer values,
 * with offsets measured from the TIFF header. AddExif builds the main directory twice, because the
 * sub-directory's offset is known only once the main directory's size is.
 */
#include "data/Exif.h"

#include <cstdint>
#include <vector>

namespace datagen {

namespace {

enum Type : uint16_t { kAscii = 2, kShort = 3, kLong = 4, kRational = 5, kUndefined = 7 };

struct Entry {
    uint16_t tag;
    uint16_t type;
    uint32_t count;
    std::string data;  // the value's bytes, little-endian
};

std::string Le16(uint32_t v) { return {static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF)}; }
std::string Le32(uint32_t v) { return Le16(v & 0xFFFF) + Le16(v >> 16); }

Entry Ascii(uint16_t tag, const std::string& text) {
    // The count includes the terminating NUL. A 19-character date string therefore has count 20
    // and, being longer than four bytes, goes to the value area.
    return {tag, kAscii, static_cast<uint32_t>(text.size() + 1), text + std::string(1, '\0')};
}
Entry Short(uint16_t tag, uint16_t v) { return {tag, kShort, 1, Le16(v)}; }
Entry Long(uint16_t tag, uint32_t v) { return {tag, kLong, 1, Le32(v)}; }
Entry Rational(uint16_t tag, uint32_t num, uint32_t den) { return {tag, kRational, 1, Le32(num) + Le32(den)}; }

// One directory at `offset` (from the TIFF header): entries, next-directory link 0, then the
// values that do not fit in four bytes.
std::string Directory(const std::vector<Entry>& entries, uint32_t offset) {
    std::string table = Le16(static_cast<uint32_t>(entries.size()));
    std::string values;
    // Values start after the 2-byte count, 12 bytes per entry and the 4-byte link. For 8 entries
    // at offset 8 that is 8 + 2 + 96 + 4 = 110.
    const uint32_t valuesAt = offset + 2 + static_cast<uint32_t>(entries.size()) * 12 + 4;
    for (const Entry& e : entries) {
        table += Le16(e.tag) + Le16(e.type) + Le32(e.count);
        // Values of up to four bytes sit in the record itself, left-aligned and zero-padded.
        // Longer ones get an offset and are padded to even length, so the next value's offset
        // stays even.
        if (e.data.size() <= 4) {
            table += e.data + std::string(4 - e.data.size(), '\0');
        } else {
            table += Le32(valuesAt + static_cast<uint32_t>(values.size()));
            values += e.data;
            if (values.size() % 2) values.push_back('\0');
        }
    }
    return table + Le32(0) + values;
}

}  // namespace

// Returns the input unchanged unless it is at least 4 bytes long and starts with the FF D8 start
// marker.
std::string AddExif(const std::string& jpeg, const CameraShot& shot) {
    if (jpeg.size() < 4 || static_cast<unsigned char>(jpeg[0]) != 0xFF ||
        static_cast<unsigned char>(jpeg[1]) != 0xD8) {
        return jpeg;
    }
    const std::vector<Entry> exifEntries = {
        Rational(0x829A, 1, static_cast<uint32_t>(shot.exposureDenominator)),
        Rational(0x829D, static_cast<uint32_t>(shot.fNumberTenths), 10),
        Short(0x8822, 2),  // normal program
        Short(0x8827, static_cast<uint16_t>(shot.iso)),
        {0x9000, kUndefined, 4, "0220"},
        Ascii(0x9003, shot.dateTime),
        Ascii(0x9004, shot.dateTime),
        Short(0x9207, 5),  // pattern metering
        Short(0x9209, shot.flash ? 1 : 0),
        Rational(0x920A, static_cast<uint32_t>(shot.focalLengthMm), 1),
        {0xA001, kShort, 1, Le16(1)},  // sRGB
        Long(0xA002, static_cast<uint32_t>(shot.width)),
        Long(0xA003, static_cast<uint32_t>(shot.height)),
    };
    std::vector<Entry> mainEntries = {
        Ascii(0x010F, shot.make),
        Ascii(0x0110, shot.model),
        Short(0x0112, 1),
        Rational(0x011A, 72, 1),
        Rational(0x011B, 72, 1),
        Short(0x0128, 2),
        Ascii(0x0132, shot.dateTime),
        Long(0x8769, 0),  // filled in below
    };
    // The first pass uses a placeholder offset of 0 only to measure the main directory. The real
    // Long entry has the same size, so the second pass has the same length and exifAt stays
    // correct.
    std::string first = Directory(mainEntries, 8);
    const uint32_t exifAt = 8 + static_cast<uint32_t>(first.size());
    mainEntries.back() = Long(0x8769, exifAt);
    first = Directory(mainEntries, 8);
    const std::string tiff = std::string("II*\0", 4) + Le32(8) + first + Directory(exifEntries, exifAt);
    const std::string payload = std::string("Exif\0\0", 6) + tiff;
    // The JPEG segment length counts its own 2 bytes plus the payload, and it is written high byte
    // first, unlike the TIFF fields.
    const uint32_t length = static_cast<uint32_t>(payload.size() + 2);
    const std::string segment = std::string("\xFF\xE1", 2) + static_cast<char>((length >> 8) & 0xFF) +
                                static_cast<char>(length & 0xFF) + payload;
    // After a JFIF APP0 segment when there is one, else right after the start marker.
    size_t at = 2;
    // When an APP0 segment follows the start marker, the insert point skips its marker and its
    // big-endian length, which includes the length bytes. A 16-byte APP0 therefore gives at = 4 +
    // 16 = 20.
    if (static_cast<unsigned char>(jpeg[2]) == 0xFF && static_cast<unsigned char>(jpeg[3]) == 0xE0 &&
        jpeg.size() > 6) {
        at = 4 + ((static_cast<unsigned char>(jpeg[4]) << 8) | static_cast<unsigned char>(jpeg[5]));
    }
    return jpeg.substr(0, at) + segment + jpeg.substr(at);
}

}  // namespace datagen
