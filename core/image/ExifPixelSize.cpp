/*
 * Rewrites the pixel width and height tags of an EXIF TIFF block in place. TiffBytes reads and
 * writes 16- and 32-bit fields in the block's own byte order and bounds directory and entry reads
 * by the block length. SetExifPixelSize checks the TIFF header, finds the Exif directory through
 * its pointer tag in the first directory and overwrites both size entries there.
 */
#include "core/image/ExifPixelSize.h"

namespace {

constexpr unsigned kTagExifDirectory = 0x8769;
constexpr unsigned kTagPixelWidth = 0xA002;
constexpr unsigned kTagPixelHeight = 0xA003;
constexpr unsigned kFormatLong = 4;
constexpr size_t kEntrySize = 12;

struct TiffBytes {
    uint8_t* data;
    size_t length;
    bool big;  // "MM": most significant byte first

    unsigned Get16(size_t at) const {
        return big ? unsigned(data[at] << 8 | data[at + 1]) : unsigned(data[at + 1] << 8 | data[at]);
    }
    uint32_t Get32(size_t at) const {
        return big ? uint32_t{Get16(at)} << 16 | Get16(at + 2) : uint32_t{Get16(at + 2)} << 16 | Get16(at);
    }
    void Put16(size_t at, unsigned value) const {
        data[at + (big ? 0 : 1)] = static_cast<uint8_t>(value >> 8);
        data[at + (big ? 1 : 0)] = static_cast<uint8_t>(value);
    }
    void Put32(size_t at, uint32_t value) const {
        Put16(at + (big ? 0 : 2), value >> 16);
        Put16(at + (big ? 2 : 0), value & 0xFFFF);
    }
    // The directory's entries that lie wholly inside the block: the first at `first`, `count` of them.
    bool Directory(uint32_t offset, size_t& first, unsigned& count) const {
        // Only the 2-byte entry count must fit; entries are checked one by one with EntryInside,
        // so a count running past the block's end just shortens the walk.
        if (offset > length || length - offset < 2) return false;
        count = Get16(offset);
        first = size_t{offset} + 2;
        return true;
    }
    bool EntryInside(size_t at) const { return at <= length && length - at >= kEntrySize; }
};

}  // namespace

void SetExifPixelSize(uint8_t* tiff, size_t length, uint32_t width, uint32_t height) {
    if (!tiff || length < 8) return;
    const bool big = tiff[0] == 'M' && tiff[1] == 'M';
    if (!big && !(tiff[0] == 'I' && tiff[1] == 'I')) return;
    const TiffBytes bytes{tiff, length, big};
    // 42 is the TIFF magic number after the byte-order mark.
    if (bytes.Get16(2) != 42) return;
    size_t entry = 0;
    unsigned count = 0;
    if (!bytes.Directory(bytes.Get32(4), entry, count)) return;
    uint32_t exifDirectory = 0;
    for (unsigned i = 0; i < count && bytes.EntryInside(entry); ++i, entry += kEntrySize) {
        if (bytes.Get16(entry) == kTagExifDirectory) {
            exifDirectory = bytes.Get32(entry + 8);
            break;
        }
    }
    if (exifDirectory == 0 || !bytes.Directory(exifDirectory, entry, count)) return;
    for (unsigned i = 0; i < count && bytes.EntryInside(entry); ++i, entry += kEntrySize) {
        const unsigned tag = bytes.Get16(entry);
        if (tag != kTagPixelWidth && tag != kTagPixelHeight) continue;
        // Each tag becomes one LONG held in the entry's own value field, whatever its type was: a
        // SHORT 3000 in an "MM" block, bytes 0B B8 00 00, is rewritten as 00 00 0B B8.
        bytes.Put16(entry + 2, kFormatLong);
        bytes.Put32(entry + 4, 1);
        bytes.Put32(entry + 8, tag == kTagPixelWidth ? width : height);
    }
}
