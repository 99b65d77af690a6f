/*
 * Builds test inputs. MakeJpeg encodes a picture through libjpeg into memory, from Options that
 * pick the size, colour components, coding, sampling, restarts and extra marker segments, with
 * pixels from PatternAt, a caller's pattern or one flat CMYK value. The Exif helpers build APP1
 * bodies by hand: a six-byte "Exif" prefix, then a TIFF header and directories laid out back to
 * back, with every offset counted from the TIFF header's first byte. AsPageFile disguises a
 * finished JPEG by overwriting its first bytes.
 */
#include "tests/core/JpegFixtures.h"

#include <cstdio>
#include <cstdlib>

#include <jpeglib.h>

namespace jpegfixture {

// Red and green rise evenly across 0..200 and 0..150, and blue stays near 128. For example, (100,
// 75) gives 127, 127 and 128 + 25 / 4 = 134.
void PatternAt(int x, int y, uint8_t rgb[3]) {
    // Smooth ramps survive compression closely, so decoded pixels can be compared with a
    // small tolerance.
    rgb[0] = static_cast<uint8_t>(x * 255 / 200);
    rgb[1] = static_cast<uint8_t>(y * 255 / 150);
    rgb[2] = static_cast<uint8_t>(128 + (x - y) / 4);
}

std::string MakeJpeg(const Options& o) {
    jpeg_compress_struct cinfo;
    jpeg_error_mgr err;
    // The library's standard error manager reports a failure and ends the process, so this
    // function returns no error.
    cinfo.err = jpeg_std_error(&err);
    jpeg_create_compress(&cinfo);
    unsigned char* out = nullptr;
    unsigned long size = 0;
    // The library allocates and grows the output buffer with malloc, and out and size describe it
    // once jpeg_finish_compress is done. That is why the buffer is released with std::free below.
    jpeg_mem_dest(&cinfo, &out, &size);
    cinfo.image_width = o.width;
    cinfo.image_height = o.height;
    cinfo.input_components = o.components;
    // The input colour space must be set before jpeg_set_defaults, which reads it to choose the
    // stored colour space and the per-component defaults.
    cinfo.in_color_space = o.components == 1 ? JCS_GRAYSCALE : o.components == 4 ? JCS_CMYK : JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, o.quality, TRUE);
    cinfo.write_JFIF_header = o.jfif ? TRUE : FALSE;
    if (o.progressive) jpeg_simple_progression(&cinfo);
    cinfo.arith_code = o.arithmetic ? TRUE : FALSE;
    cinfo.restart_interval = static_cast<unsigned>(o.restartInterval);
    cinfo.restart_in_rows = o.restartRows;
    // This has to come after jpeg_set_defaults, which would reset the factors. The other two
    // components keep the 1 x 1 the defaults gave them.
    if (o.components == 3 && o.hSampling > 0 && o.vSampling > 0) {
        cinfo.comp_info[0].h_samp_factor = o.hSampling;
        cinfo.comp_info[0].v_samp_factor = o.vSampling;
    }
    // Starting compression writes the start of image and any JFIF header, so the caller's segments
    // follow those.
    jpeg_start_compress(&cinfo, TRUE);
    // Markers are only accepted between jpeg_start_compress and the first jpeg_write_scanlines.
    for (const auto& [code, body] : o.segments) {
        jpeg_write_marker(&cinfo, code, reinterpret_cast<const JOCTET*>(body.data()),
                          static_cast<unsigned>(body.size()));
    }
    // One row buffer is refilled for each scanline, with components interleaved per pixel.
    std::vector<JSAMPLE> row(static_cast<size_t>(o.width) * o.components);
    while (cinfo.next_scanline < cinfo.image_height) {
        int y = static_cast<int>(cinfo.next_scanline);
        for (int x = 0; x < o.width; ++x) {
            JSAMPLE* p = &row[static_cast<size_t>(x) * o.components];
            uint8_t rgb[3];
            if (o.pattern) o.pattern(x, y, rgb);
            else PatternAt(x, y, rgb);
            // A grey picture takes only the pattern's first value, and a CMYK picture ignores the
            // pattern entirely.
            if (o.components == 1) {
                p[0] = rgb[0];
            } else if (o.components == 3) {
                p[0] = rgb[0], p[1] = rgb[1], p[2] = rgb[2];
            } else {
                for (int c = 0; c < 4; ++c) p[c] = o.cmyk[c];
            }
        }
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&cinfo, rows, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    // The bytes are copied out before the library's buffer is freed.
    std::string bytes(reinterpret_cast<char*>(out), size);
    std::free(out);
    return bytes;
}

std::string ExifWithThumbnail(const std::string& thumbnail) {
    auto le16 = [](std::string& s, unsigned v) { s += char(v & 0xFF), s += char(v >> 8); };
    auto le32 = [&](std::string& s, unsigned v) { le16(s, v & 0xFFFF), le16(s, v >> 16); };
    std::string tiff = "II";
    le16(tiff, 42);
    le32(tiff, 8);
    le16(tiff, 0);   // first directory: no entries
    le32(tiff, 14);  // next directory right behind it
    le16(tiff, 2);
    // The thumbnail sits right after the second directory: 8 bytes of header, 6 for the empty
    // first directory and 2 + 2 × 12 + 4 = 30 for this one, so it starts at offset 44. The next
    // entry gives its length.
    le16(tiff, 0x0201), le16(tiff, 4), le32(tiff, 1), le32(tiff, 44);
    le16(tiff, 0x0202), le16(tiff, 4), le32(tiff, 1), le32(tiff, static_cast<unsigned>(thumbnail.size()));
    le32(tiff, 0);
    return std::string("Exif\0\0", 6) + tiff + thumbnail;
}

void QuadrantAt(int x, int y, int width, int height, uint8_t rgb[3]) {
    static const uint8_t kColours[4][3] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}};
    // Bottom rows add 2 and right columns add 1. With a width of 37 the halves split at 18, so x =
    // 18 already counts as right.
    const uint8_t* c = kColours[(y >= height / 2 ? 2 : 0) + (x >= width / 2 ? 1 : 0)];
    rgb[0] = c[0], rgb[1] = c[1], rgb[2] = c[2];
}

std::string ExifWithOrientation(int orientation, bool big) {
    auto put16 = [big](std::string& s, unsigned v) {
        if (big) s += char(v >> 8), s += char(v & 0xFF);
        else s += char(v & 0xFF), s += char(v >> 8);
    };
    auto put32 = [&](std::string& s, unsigned v) {
        if (big) put16(s, v >> 16), put16(s, v & 0xFFFF);
        else put16(s, v & 0xFFFF), put16(s, v >> 16);
    };
    std::string tiff = big ? "MM" : "II";
    put16(tiff, 42);
    put32(tiff, 8);
    put16(tiff, 1);
    // A one-value SHORT fills the first two bytes of the four-byte value field in either byte
    // order, followed by two zero bytes.
    put16(tiff, 0x0112), put16(tiff, 3), put32(tiff, 1), put16(tiff, static_cast<unsigned>(orientation)), put16(tiff, 0);
    put32(tiff, 0);
    return std::string("Exif\0\0", 6) + tiff;
}

std::string ExifWithOrientationIn(int first, int exif, int interop) {
    auto put16 = [](std::string& s, unsigned v) { s += char(v & 0xFF), s += char(v >> 8); };
    auto put32 = [&](std::string& s, unsigned v) { put16(s, v & 0xFFFF), put16(s, v >> 16); };
    auto entry = [&](std::string& s, unsigned tag, unsigned format, unsigned value) {
        put16(s, tag), put16(s, format), put32(s, 1);
        // A SHORT value is padded to fill the four-byte field, so every entry stays 12 bytes long.
        if (format == 3)
            put16(s, value), put16(s, 0);
        else
            put32(s, value);
    };
    // Header, then each directory right behind the one before: first, Exif, Interop.
    const unsigned firstAt = 8;
    const unsigned firstCount = (first ? 1 : 0) + 1;
    // Each directory takes 2 bytes of count, 12 per entry and 4 for the next-directory link. With
    // first = 6 that is two entries, so exifAt = 8 + 2 + 24 + 4 = 38. With exif = 0, interopAt =
    // 38 + 2 + 12 + 4 = 56.
    const unsigned exifAt = firstAt + 2 + 12 * firstCount + 4;
    const unsigned exifCount = (exif ? 1 : 0) + 1;
    const unsigned interopAt = exifAt + 2 + 12 * exifCount + 4;
    std::string tiff = "II";
    put16(tiff, 42), put32(tiff, firstAt);
    put16(tiff, firstCount);
    if (first)
        entry(tiff, 0x0112, 3, static_cast<unsigned>(first));
    entry(tiff, 0x8769, 4, exifAt);
    put32(tiff, 0);
    put16(tiff, exifCount);
    if (exif)
        entry(tiff, 0x0112, 3, static_cast<unsigned>(exif));
    entry(tiff, 0xA005, 4, interopAt);
    put32(tiff, 0);
    // The Interop directory always holds the index entry, and the orientation tag only when
    // interop is not 0.
    put16(tiff, interop ? 2 : 1);
    put16(tiff, 0x0001), put16(tiff, 2), put32(tiff, 4),
        tiff += std::string("R98\0", 4);  // interoperability index
    if (interop)
        entry(tiff, 0x0112, 3, static_cast<unsigned>(interop));
    put32(tiff, 0);
    return std::string("Exif\0\0", 6) + tiff;
}

std::string AsPageFile(std::string jpeg) {
    // Only the first three bytes change and the rest of the JPEG stays as it was.
    jpeg.replace(0, 3, "X9K");
    return jpeg;
}

}  // namespace jpegfixture
