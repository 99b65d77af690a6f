/*
 * Tests the editor's TIFF reading and writing against libtiff. Pictures the editor saves are
 * opened again with the library to check the tags it chose, then reloaded to compare pixels. Files
 * the library writes from a TiffSpec or StoredCase recipe are loaded by the editor and checked
 * against expected colours or against the library's own RGBA decoding of the same file. Hand-built
 * byte streams and cut or overwritten copies of a good file cover damaged and oversized inputs,
 * where loading must fail with an error text. Files made by ImageMagick's convert cover tiled RGB
 * pages from another writer.
 */
#include "editor/image/RasterTIF.h"

#include <gtest/gtest.h>
#include <tiffio.h>

#include <QProcess>
#include <functional>
#include <vector>

#include <unistd.h>
#include <zlib.h>

#include "editor/image/ImageStdioFile.h"
#include "tests/common/HandWrittenTiff.h"
#include "tests/common/WaitLimits.h"
#include "tests/editor/EditorTestImages.h"

using namespace edtest;
using testenv::HandWrittenTiff;

namespace {

// A TIFF written by the library itself, to read with the editor.
struct TiffSpec {
    // The defaults give one 5 x 3 page of 8-bit grey in uncompressed strips. Each case copies this
    // and changes only the fields it needs.
    uint32_t width = 5;
    uint32_t height = 3;
    uint16_t samples = 1;
    uint16_t bits = 8;
    uint16_t photometric = PHOTOMETRIC_MINISBLACK;
    uint16_t compression = COMPRESSION_NONE;
    uint16_t orientation = ORIENTATION_TOPLEFT;
    bool tiled = false;
    uint16_t extraSamples = 0;       // EXTRASAMPLE_* for one extra sample, 0 for none
    std::vector<uint16_t> colormap;  // red, green, blue, 2^bits entries each
    // Zero or less leaves all three resolution tags out. A positive value goes into both the X and
    // Y resolution.
    float resolution = 0;
    uint16_t resolutionUnit = RESUNIT_INCH;
    // Every page gets the same tags and the same pixels, each closed by its own directory.
    int pages = 1;
    // Sample s of pixel (x, y), as stored.
    std::function<uint32_t(uint32_t x, uint32_t y, uint16_t s)> sample =
        [](uint32_t x, uint32_t y, uint16_t s) { return x * 40 + y * 7 + s * 3; };
};

// Stores one sample at position `index` of a packed row. The 8-bit and 16-bit cases overwrite
// bytes. Smaller depths OR bits into place, so `line` must start zeroed, and `bits` must divide 8.
void PackSample(std::vector<uint8_t>& line, uint16_t bits, size_t index, uint32_t value) {
    if (bits == 8) {
        line[index] = static_cast<uint8_t>(value);
    } else if (bits == 16) {
        const uint16_t v = static_cast<uint16_t>(value);
        // Copied in the machine's byte order, which is what the library expects in buffers passed
        // to its write calls.
        std::memcpy(&line[2 * index], &v, 2);
    } else {
        // Packs the most significant bits first. For 4 bits at index 3: bit is 12, so the value
        // lands in byte 1 with no shift. For 1 bit at index 10: byte 1, shifted left by 8 - 1 - 2
        // = 5.
        const size_t bit = index * bits;
        line[bit / 8] |= static_cast<uint8_t>((value & ((1u << bits) - 1)) << (8 - bits - bit % 8));
    }
}

// Writes every page of the recipe as one directory: tags, then pixel data in strips or 16 x 16
// tiles. On a failed assertion only this helper returns, so the caller goes on and fails when
// loading.
void WriteTiff(const std::string& path, const TiffSpec& s) {
    TIFF* t = TIFFOpen(path.c_str(), "w");
    ASSERT_NE(t, nullptr);
    for (int page = 0; page < s.pages; ++page) {
        TIFFSetField(t, TIFFTAG_IMAGEWIDTH, s.width);
        TIFFSetField(t, TIFFTAG_IMAGELENGTH, s.height);
        TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, s.samples);
        TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, s.bits);
        TIFFSetField(t, TIFFTAG_PHOTOMETRIC, s.photometric);
        TIFFSetField(t, TIFFTAG_COMPRESSION, s.compression);
        TIFFSetField(t, TIFFTAG_ORIENTATION, s.orientation);
        TIFFSetField(t, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
        // The count of 1 names a single extra sample. `samples` must already include it, as with
        // the two-sample grey-and-alpha case.
        if (s.extraSamples)
            TIFFSetField(t, TIFFTAG_EXTRASAMPLES, 1, &s.extraSamples);
        if (!s.colormap.empty()) {
            const size_t n = s.colormap.size() / 3;
            // The library takes the red, green and blue tables as three pointers. Each table must
            // hold 2^bits entries, so the vector is split into equal thirds.
            TIFFSetField(t, TIFFTAG_COLORMAP, s.colormap.data(), s.colormap.data() + n,
                         s.colormap.data() + 2 * n);
        }
        if (s.resolution > 0) {
            TIFFSetField(t, TIFFTAG_XRESOLUTION, s.resolution);
            TIFFSetField(t, TIFFTAG_YRESOLUTION, s.resolution);
            TIFFSetField(t, TIFFTAG_RESOLUTIONUNIT, s.resolutionUnit);
        }
        // Rounded up to whole bytes. Five 1-bit pixels need (5 + 7) / 8 = 1 byte, with three bits
        // of padding.
        const size_t lineBytes = (size_t{s.width} * s.samples * s.bits + 7) / 8;
        // Zeroed, because PackSample ORs sub-byte samples into place.
        std::vector<std::vector<uint8_t>> lines(s.height, std::vector<uint8_t>(lineBytes, 0));
        for (uint32_t y = 0; y < s.height; ++y) {
            for (uint32_t x = 0; x < s.width; ++x) {
                for (uint16_t c = 0; c < s.samples; ++c) {
                    // Samples are interleaved pixel by pixel, so sample c of pixel x sits at x *
                    // samples + c.
                    PackSample(lines[y], s.bits, size_t{x} * s.samples + c, s.sample(x, y, c));
                }
            }
        }
        if (s.tiled) {
            const uint32_t tile = 16;
            TIFFSetField(t, TIFFTAG_TILEWIDTH, tile);
            TIFFSetField(t, TIFFTAG_TILELENGTH, tile);
            // Tile sizes are asked of the library only after the tile tags are set, since they
            // depend on them.
            const size_t tileRow = static_cast<size_t>(TIFFTileRowSize(t));
            std::vector<uint8_t> buffer(static_cast<size_t>(TIFFTileSize(t)));
            for (uint32_t top = 0; top < s.height; top += tile) {
                for (uint32_t left = 0; left < s.width; left += tile) {
                    // Cleared for each tile, so the parts of edge tiles that lie beyond the
                    // picture hold zeros.
                    std::fill(buffer.begin(), buffer.end(), 0);
                    // Byte offset of the tile's first column. With 1-bit pixels, `left` is a
                    // multiple of 16, so the offset always falls on a whole byte.
                    const size_t offset = size_t{left} * s.samples * s.bits / 8;
                    for (uint32_t r = 0; r < tile && top + r < s.height; ++r) {
                        // Limits the copy at the right edge. With 37 grey 8-bit pixels, the tile
                        // at left 32 copies 37 - 32 = 5 bytes of its 16.
                        const size_t n = std::min(tileRow, lineBytes - offset);
                        std::memcpy(&buffer[r * tileRow], &lines[top + r][offset], n);
                    }
                    ASSERT_GE(TIFFWriteTile(t, buffer.data(), left, top, 0, 0), 0);
                }
            }
        } else {
            // Two rows per strip, so the default 3-row page gets two strips, the last of them one
            // row short.
            TIFFSetField(t, TIFFTAG_ROWSPERSTRIP, 2u);
            for (uint32_t y = 0; y < s.height; ++y) {
                // Scanlines go out in row order, as strip writing requires.
                ASSERT_GE(TIFFWriteScanline(t, lines[y].data(), y, 0), 0);
            }
        }
        // Closes this page's directory. The next loop turn then sets every tag again for a fresh
        // directory.
        TIFFWriteDirectory(t);
    }
    TIFFClose(t);
}

// Only the tags the tests check. The predictor starts at 1 so it reads as "none" when the field
// can't be fetched.
struct WrittenTags {
    uint16_t compression = 0, photometric = 0, samples = 0, bits = 0, predictor = 1;
    uint32_t rowsPerStrip = 0;
};

WrittenTags ReadTags(const std::string& path) {
    WrittenTags tags;
    TIFF* t = TIFFOpen(path.c_str(), "r");
    // EXPECT rather than ASSERT, so that a file which won't open still returns the zeroed tags and
    // the caller's comparisons report the mismatch.
    EXPECT_NE(t, nullptr);
    if (!t)
        return tags;
    TIFFGetField(t, TIFFTAG_COMPRESSION, &tags.compression);
    TIFFGetField(t, TIFFTAG_PHOTOMETRIC, &tags.photometric);
    TIFFGetField(t, TIFFTAG_SAMPLESPERPIXEL, &tags.samples);
    TIFFGetField(t, TIFFTAG_BITSPERSAMPLE, &tags.bits);
    TIFFGetField(t, TIFFTAG_PREDICTOR, &tags.predictor);
    TIFFGetField(t, TIFFTAG_ROWSPERSTRIP, &tags.rowsPerStrip);
    TIFFClose(t);
    return tags;
}

// Returns the raster whether or not loading worked. Callers check IsEmpty and LastError
// themselves.
std::unique_ptr<CRaster> Load(const std::string& path) {
    auto image = std::make_unique<CRaster>();
    image->LoadFile(path, kImageTiff);
    return image;
}

}  // namespace

// Saves generated pictures through the editor under each depth and kept compression, then checks
// the compression and photometric tags it chose and how closely the reloaded picture matches.
TEST(RasterTIF, EditorRoundTripsByCompressionAndDepth) {
    struct Case {
        const char* name;
        int bits;
        bool alpha;
        int32_t keptCompression;  // as if the picture came from such a TIFF; 0 for none
        uint16_t wantCompression;
        uint16_t wantPhotometric;
        // Largest allowed channel difference: 6 where JPEG is chosen, since it loses detail; 0 for
        // the lossless codecs.
        int tolerance;
    };
    // A kept compression that can't carry the depth gives way to the depth's default: a fax code
    // kept on a 24-bit picture still saves as JPEG.
    const Case cases[] = {
        {"24-bit default", 24, false, 0, COMPRESSION_JPEG, PHOTOMETRIC_RGB, 6},
        {"24-bit LZW kept", 24, false, COMPRESSION_LZW, COMPRESSION_LZW, PHOTOMETRIC_RGB, 0},
        {"24-bit deflate kept", 24, false, COMPRESSION_ADOBE_DEFLATE, COMPRESSION_ADOBE_DEFLATE,
         PHOTOMETRIC_RGB, 0},
        {"24-bit with fax kept", 24, false, COMPRESSION_CCITTFAX4, COMPRESSION_JPEG,
         PHOTOMETRIC_RGB, 6},
        {"RGBA", 24, true, COMPRESSION_LZW, COMPRESSION_LZW, PHOTOMETRIC_RGB, 0},
        {"8-bit palette default", 8, false, 0, COMPRESSION_PACKBITS, PHOTOMETRIC_PALETTE, 0},
        {"8-bit palette and alpha", 8, true, 0, COMPRESSION_PACKBITS, PHOTOMETRIC_PALETTE, 0},
        {"4-bit default", 4, false, 0, COMPRESSION_NONE, PHOTOMETRIC_PALETTE, 0},
        {"1-bit default", 1, false, 0, COMPRESSION_CCITTFAX4, PHOTOMETRIC_MINISWHITE, 0},
        {"1-bit LZW kept", 1, false, COMPRESSION_LZW, COMPRESSION_LZW, PHOTOMETRIC_MINISWHITE, 0},
    };
    for (const Case& c : cases) {
        // The 37-pixel width leaves partial bytes at low depths. At 1 bit a row fills 5 bytes with
        // 3 bits to spare; at 4 bits it takes 18.5 bytes.
        auto source = c.bits == 24 ? MakeGradient(37, 21) : MakeIndexed(37, 21, c.bits);
        if (c.bits == 1) {
            // With entry 0 black, the 1-bit save is expected as min-is-white, so the stored bits
            // are the opposite of the indices.
            source->SetPaletteEntry(0, Bgr(0, 0, 0));  // entry 0 darker: bits go out inverted
            source->SetPaletteEntry(1, Bgr(255, 255, 255));
        }
        if (c.alpha) {
            source->CreateAlpha();
            // Alpha is set on row 3 only, with x * 6, so column 20 carries 120, the value checked
            // after reloading.
            for (int x = 0; x < 37; ++x) source->SetAlphaAt(x, 3, BYTE(x * 6));
        }
        // Stands in for the compression of a TIFF the picture was loaded from. Zero means none,
        // leaving the editor's default to apply.
        source->Info().tiffCompression = c.keptCompression;
        // Only the horizontal resolution is set; after reloading it must read back as 240.
        source->SetHorizontalDpi(240);
        const std::string path = CasePath("round.tif");
        ASSERT_TRUE(source->SaveImageFile(path, kImageTiff))
            << c.name << ": " << source->LastError();
        const WrittenTags tags = ReadTags(path);
        EXPECT_EQ(tags.compression, c.wantCompression) << c.name;
        EXPECT_EQ(tags.photometric, c.wantPhotometric) << c.name;
        // A horizontal predictor is required only for LZW at 8 bits or more; 1-bit LZW is not
        // checked for it.
        if (tags.compression == COMPRESSION_LZW && tags.bits >= 8) {
            EXPECT_EQ(tags.predictor, PREDICTOR_HORIZONTAL) << c.name;
        }
        if (tags.compression == COMPRESSION_JPEG) {
            // JPEG strips must hold whole 8-row blocks, so the rows per strip must be a multiple
            // of 8.
            EXPECT_EQ(tags.rowsPerStrip % 8, 0u) << c.name;
        }

        auto loaded = Load(path);
        ASSERT_FALSE(loaded->IsEmpty()) << c.name << ": " << loaded->LastError();
        EXPECT_LE(MaxDifference(*source, *loaded), c.tolerance) << c.name;
        EXPECT_EQ(loaded->HorizontalDpi(), 240) << c.name;
        // The reloaded picture reports the compression actually written, not the one that was
        // kept.
        EXPECT_EQ(loaded->Info().tiffCompression, c.wantCompression) << c.name;
        EXPECT_EQ(loaded->HasAlpha(), c.alpha) << c.name;
        if (c.alpha) {
            EXPECT_EQ(loaded->AlphaAt(20, 3), 120) << c.name;
        }
        // The saved picture itself is untouched by the min-is-white inversion.
        if (c.bits == 1) {
            // Saving min-is-white must not flip the source's own palette: entry 0 stays black.
            EXPECT_EQ(source->PaletteEntry(0).rgbRed, 0) << c.name;
        }
    }
}

// Loads files written by the library in layouts and depths beyond what the editor saves, and
// checks every pixel and the depth the editor gives them.
TEST(RasterTIF, ReadsLibraryWrittenKinds) {
    struct Case {
        const char* name;
        TiffSpec recipe;
        int bits;
        // Expected colour of pixel (x, y) as blue, green, red.
        std::function<RGBQUAD(uint32_t x, uint32_t y)> want;
    };
    // Bgr takes blue, green, red; a grey value fills all three.
    const auto gray = [](BYTE v) { return Bgr(v, v, v); };
    TiffSpec tiled;
    tiled.width = 37;
    tiled.height = 20;
    tiled.tiled = true;
    tiled.compression = COMPRESSION_LZW;
    TiffSpec tiledBits = tiled;
    tiledBits.bits = 1;
    tiledBits.compression = COMPRESSION_CCITTFAX4;
    // The true or false result becomes sample 1 or 0. Min-is-black makes 1 white, which is why the
    // expected colour turns 1 into 255.
    tiledBits.sample = [](uint32_t x, uint32_t y, uint16_t) { return (x + y) % 3 == 0; };
    TiffSpec sixteen;
    sixteen.bits = 16;
    sixteen.compression = COMPRESSION_ADOBE_DEFLATE;
    // The editor keeps only the high byte. At x = 1, y = 0 the sample is 10085 and the pixel 10085
    // >> 8 = 39.
    sixteen.sample = [](uint32_t x, uint32_t y, uint16_t) { return x * 10000 + y * 300 + 0x55; };
    TiffSpec whiteIsZero;
    whiteIsZero.bits = 1;
    whiteIsZero.photometric = PHOTOMETRIC_MINISWHITE;
    whiteIsZero.compression = COMPRESSION_PACKBITS;
    // Odd columns store 1, which min-is-white shows as black, so odd columns are expected at 0.
    whiteIsZero.sample = [](uint32_t x, uint32_t, uint16_t) { return x & 1; };
    TiffSpec map16;
    map16.photometric = PHOTOMETRIC_PALETTE;
    map16.colormap.assign(3 * 256, 0);
    for (int i = 0; i < 256; ++i) {
        // Red rises by 257 per index and green falls the same way. Blue stays zero from the
        // assign, so index i shows red i and green 255 - i.
        map16.colormap[i] = static_cast<uint16_t>(i * 257);
        map16.colormap[256 + i] = static_cast<uint16_t>(65535 - i * 257);
    }
    TiffSpec map8 = map16;  // 8-bit values in the 16-bit fields
    // The same colours written as 8-bit values in the 16-bit table. The expected pixels are
    // identical, so the editor must read such a map as 8-bit.
    for (int i = 0; i < 256; ++i) map8.colormap[i] = static_cast<uint16_t>(i);
    for (int i = 0; i < 256; ++i) map8.colormap[256 + i] = static_cast<uint16_t>(255 - i);
    TiffSpec rgb16;
    rgb16.samples = 3;
    rgb16.bits = 16;
    rgb16.photometric = PHOTOMETRIC_RGB;
    // Each sample is 257 times a byte, so its high byte is exactly x * 30 + s * 50. At x = 4, blue
    // (s = 2) is 120 + 100 = 220.
    rgb16.sample = [](uint32_t x, uint32_t, uint16_t s) { return (x * 30 + s * 50) * 257; };
    TiffSpec grayAlpha;
    grayAlpha.samples = 2;
    // Default samples give grey x * 40 + y * 7 and alpha 3 more. That is why alpha at (2, 1) is
    // expected to be 80 + 7 + 3 = 90.
    grayAlpha.extraSamples = EXTRASAMPLE_UNASSALPHA;
    const Case cases[] = {
        {"tiled gray LZW", tiled, 8,
         [&](uint32_t x, uint32_t y) { return gray(BYTE(x * 40 + y * 7)); }},
        {"tiled 1-bit G4", tiledBits, 1,
         [&](uint32_t x, uint32_t y) { return gray((x + y) % 3 == 0 ? 255 : 0); }},
        {"16-bit gray, high bytes", sixteen, 8,
         [&](uint32_t x, uint32_t y) { return gray(BYTE((x * 10000 + y * 300 + 0x55) >> 8)); }},
        {"min-is-white 1-bit", whiteIsZero, 1,
         [&](uint32_t x, uint32_t) { return gray(x & 1 ? 0 : 255); }},
        {"palette, 16-bit map", map16, 8,
         [](uint32_t x, uint32_t y) {
             const BYTE i = BYTE(x * 40 + y * 7);
             return Bgr(0, BYTE(255 - i), i);
         }},
        {"palette, 8-bit values in the map", map8, 8,
         [](uint32_t x, uint32_t y) {
             const BYTE i = BYTE(x * 40 + y * 7);
             return Bgr(0, BYTE(255 - i), i);
         }},
        {"16-bit RGB", rgb16, 24,
         [](uint32_t x, uint32_t) {
             return Bgr(BYTE(x * 30 + 100), BYTE(x * 30 + 50), BYTE(x * 30));
         }},
        {"gray and alpha", grayAlpha, 8,
         [&](uint32_t x, uint32_t y) { return gray(BYTE(x * 40 + y * 7)); }},
    };
    for (const Case& c : cases) {
        const std::string path = CasePath("library.tif");
        WriteTiff(path, c.recipe);
        auto image = Load(path);
        ASSERT_FALSE(image->IsEmpty()) << c.name << ": " << image->LastError();
        // The bit depth the editor turns each kind into, not the stored depth: 16-bit grey becomes
        // 8 and 16-bit RGB becomes 24.
        EXPECT_EQ(image->BitCount(), c.bits) << c.name;
        ASSERT_EQ(image->Width(), int(c.recipe.width)) << c.name;
        for (uint32_t y = 0; y < c.recipe.height; ++y) {
            for (uint32_t x = 0; x < c.recipe.width; ++x) {
                const RGBQUAD want = c.want(x, y);
                // ASSERT stops at the first wrong pixel of a case, and also ends the whole test.
                ASSERT_TRUE(CRaster::ColorsEqual(image->ReadPixel(x, y), want))
                    << c.name << " at " << x << "," << y << ": got "
                    << int(image->ReadPixel(x, y).rgbRed) << " want " << int(want.rgbRed);
            }
        }
        if (c.recipe.samples == 2) {
            EXPECT_EQ(image->AlphaAt(2, 1), 80 + 7 + 3) << c.name;
        }
    }
}

// Writes a 3 x 2 picture under each of the eight orientation tags and checks that the editor shows
// it turned or mirrored as the table says, for three kinds of pixel data.
TEST(RasterTIF, OrientationTable) {
    // A 3 x 2 picture stored in file order 0 1 2 / 3 4 5; each orientation shows it so.
    const std::vector<std::vector<int>> want[9] = {
        {},
        {{0, 1, 2}, {3, 4, 5}},    // 1: as stored
        {{2, 1, 0}, {5, 4, 3}},    // 2: mirrored
        {{5, 4, 3}, {2, 1, 0}},    // 3: turned half way
        {{3, 4, 5}, {0, 1, 2}},    // 4: flipped
        {{0, 3}, {1, 4}, {2, 5}},  // 5: transposed
        {{3, 0}, {4, 1}, {5, 2}},  // 6: turned clockwise
        {{5, 2}, {4, 1}, {3, 0}},  // 7: transverse
        {{2, 5}, {1, 4}, {0, 3}},  // 8: turned counter-clockwise
    };
    // Gray rows, 8-bit colour rows and 16-bit colour (the library's RGBA reader) alike; the
    // colour pictures carry the value in red.
    const struct {
        const char* kind;
        uint16_t samples, bits, photometric;
    } kinds[] = {{"gray", 1, 8, PHOTOMETRIC_MINISBLACK},
                 {"RGB", 3, 8, PHOTOMETRIC_RGB},
                 {"16-bit RGB", 3, 16, PHOTOMETRIC_RGB}};
    for (const auto& kind : kinds) {
        for (uint16_t orientation = 1; orientation <= 8; ++orientation) {
            TiffSpec recipe;
            recipe.width = 3;
            recipe.height = 2;
            recipe.samples = kind.samples;
            recipe.bits = kind.bits;
            recipe.photometric = kind.photometric;
            recipe.orientation = orientation;
            // Multiplying by 257 makes the 16-bit high byte equal the 8-bit value. Pixel 5 stores
            // 50 * 257 = 12850, whose high byte is 50.
            const uint32_t scale = kind.bits == 16 ? 257 : 1;
            recipe.sample = [scale](uint32_t x, uint32_t y, uint16_t s) {
                // Only sample 0 carries the pixel number times ten. Other samples are zero, so
                // colour kinds show the number in red.
                return s == 0 ? (y * 3 + x) * 10 * scale : 0;
            };
            const std::string path = CasePath("orientation.tif");
            WriteTiff(path, recipe);
            auto image = Load(path);
            ASSERT_FALSE(image->IsEmpty()) << kind.kind << ": " << image->LastError();
            // Index 0 of the table is empty and never used, since orientations run from 1 to 8.
            // Orientations 5 to 8 swap width and height, giving 2 x 3.
            const auto& rows = want[orientation];
            ASSERT_EQ(image->Height(), int(rows.size())) << kind.kind << " " << orientation;
            ASSERT_EQ(image->Width(), int(rows[0].size())) << kind.kind << " " << orientation;
            for (size_t y = 0; y < rows.size(); ++y) {
                for (size_t x = 0; x < rows[y].size(); ++x) {
                    // Grey is compared by palette index and colour by its red channel.
                    const int shown = kind.samples == 1 ? image->ReadPixelIndex(int(x), int(y))
                                                        : image->ReadPixel(int(x), int(y)).rgbRed;
                    EXPECT_EQ(shown, rows[y][x] * 10)
                        << kind.kind << ", orientation " << orientation << " at " << x << "," << y;
                }
            }
        }
    }
}

// Checks the resolution, the page count and the refusal of a page past the end, using a 3-page
// file with its resolution given per centimetre.
TEST(RasterTIF, ResolutionPagesAndPositions) {
    TiffSpec perCentimetre;
    perCentimetre.resolution = 72;
    perCentimetre.resolutionUnit = RESUNIT_CENTIMETER;
    perCentimetre.pages = 3;
    const std::string path = CasePath("pages.tif");
    WriteTiff(path, perCentimetre);
    auto image = Load(path);
    ASSERT_FALSE(image->IsEmpty()) << image->LastError();
    EXPECT_EQ(image->HorizontalDpi(), 72);  // taken as dots per inch whatever the unit
    EXPECT_EQ(image->Info().tiffPageCount, 3);

    CRaster missingPage;
    // Page numbers count from 0, so page 5 is absent from a 3-page file.
    missingPage.Info().tiffPage = 5;
    CImageStdioFile file(path, "rb");
    EXPECT_FALSE(missingPage.Decode(file, kImageTiff));
    // rfind at position 0 returning 0 means LastError starts with this text, whatever follows it.
    EXPECT_EQ(missingPage.LastError().rfind("Error: page not present in TIFF file", 0), 0u);
    // Even when the requested page is refused, the count of pages read from the file is still
    // reported.
    EXPECT_EQ(missingPage.Info().tiffPageCount, 3);
}

// Feeds a codec empty, cut, overwritten and oversized files. Those with a known error must fail
// with that text; the others may load or fail, but a failure must carry some text.
TEST(RasterTIF, DamagedFilesFailWithText) {
    auto picture = MakeGradient(64, 40);
    picture->Info().tiffCompression = COMPRESSION_LZW;
    const std::string good = CasePath("good.tif");
    ASSERT_TRUE(picture->SaveImageFile(good, kImageTiff));
    // The good LZW file's bytes, from which the cut and overwritten copies are made.
    const std::string bytes = testenv::ReadFile(good);

    const std::string hugePath = CasePath("huge.tif");
    {
        // Declared size far beyond the data: written by hand, header and one directory.
        const std::string t = HandWrittenTiff({{256, 4, 1, 60000}, {257, 4, 1, 60000}, {258, 3, 1, 8},
                                               {259, 3, 1, 1},     {262, 3, 1, 1},     {273, 4, 1, 8},
                                               {277, 3, 1, 1},     {278, 4, 1, 60000}, {279, 4, 1, 16}});
        ASSERT_TRUE(testenv::WriteFile(hugePath, t));
    }
    struct Case {
        const char* name;
        std::string bytes;
        const char* error;
    };
    std::string badStrip = bytes;
    // Point every strip of the good file past its end by damaging the data after the header.
    for (size_t i = 16; i < std::min<size_t>(bytes.size(), 600); ++i) badStrip[i] = '\x5A';
    // A null error means the outcome is not fixed, only that any failure explains itself.
    const Case cases[] = {
        {"empty", "", "Error encountered while opening TIFF file"},
        {"header only", bytes.substr(0, 8), "Error encountered while opening TIFF file"},
        {"cut in the picture data", bytes.substr(0, bytes.size() / 2), nullptr},
        {"damaged picture data", badStrip, nullptr},
        {"huge declared size", testenv::ReadFile(hugePath), nullptr},
    };
    for (const Case& c : cases) {
        const std::string path = CasePath("damaged.tif");
        ASSERT_TRUE(testenv::WriteFile(path, c.bytes));
        CImageStdioFile file(path, "rb");
        CRasterTIF codec;
        const bool ok = codec.Decode(file);
        if (c.error) {
            EXPECT_FALSE(ok) << c.name;
            EXPECT_EQ(codec.LastError().rfind(c.error, 0), 0u)
                << c.name << ": " << codec.LastError();
        } else if (!ok) {
            EXPECT_FALSE(codec.LastError().empty()) << c.name;
        }
    }
    // The oversized file is loaded again through the raster's constructor, which must leave the
    // picture empty with an error.
    CRaster huged(hugePath, kImageTiff);
    EXPECT_TRUE(huged.IsEmpty());
    EXPECT_FALSE(huged.LastError().empty());
}

// Writes two pictures through one codec as two pages of one file, checks the first page's tags
// with the library, then loads each page back.
TEST(RasterTIF, AppendedPagesMakeAMultiPageFile) {
    auto first = MakeIndexed(6, 4, 8);
    auto second = MakeGradient(5, 3);
    const std::string path = CasePath("multi.tif");
    {
        CImageStdioFile file(path, "w+b");
        CRasterTIF writer;
        writer.ShareBuffers(*first);
        // true on the first call and false on the second. Together they leave two directories in
        // the file.
        ASSERT_TRUE(writer.Encode(&file, true)) << writer.LastError();
        CRasterTIF last;
        // The first picture is released before the second is shared in, so the second page carries
        // only the second picture.
        writer.FreeContents();
        writer.ShareBuffers(*second);
        ASSERT_TRUE(writer.Encode(&file, false)) << writer.LastError();
        // A codec with no picture fails on a null file first, then on a real file for lacking an
        // image; each failure leaves its own text.
        EXPECT_FALSE(last.Encode(nullptr, false));
        EXPECT_EQ(last.LastError(), "null file handler");
        EXPECT_FALSE(last.Encode(&file, false));
        EXPECT_EQ(last.LastError(), "null image!!!");
    }
    TIFF* t = TIFFOpen(path.c_str(), "r");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(TIFFNumberOfDirectories(t), 2u);
    char* name = nullptr;
    uint32_t subfile = 0;
    // The first page carries a page name and the page subfile type.
    ASSERT_TRUE(TIFFGetField(t, TIFFTAG_PAGENAME, &name));
    EXPECT_STREQ(name, "Page 1");
    TIFFGetField(t, TIFFTAG_SUBFILETYPE, &subfile);
    EXPECT_EQ(subfile, uint32_t{FILETYPE_PAGE});
    TIFFClose(t);

    // Without a page set, loading gives page 0.
    auto loaded = Load(path);  // the first page
    EXPECT_EQ(MaxDifference(*first, *loaded), 0);
    CRaster secondPage;
    secondPage.Info().tiffPage = 1;
    ASSERT_TRUE(secondPage.LoadFile(path, kImageTiff)) << secondPage.LastError();
    // Tolerance 6, as for the 24-bit JPEG default in the round-trip test, since the gradient is
    // saved without a kept compression.
    EXPECT_LE(MaxDifference(*second, secondPage), 6);
}

// Tiled RGB pages as ImageMagick writes them, with or without alpha, 8 or 16 bits, packed or
// not: core's reader opens them all, and so must the editor.
TEST(RasterTIF, ReadsImageMagicksTiledRgb) {
    // Each variant is appended to the common convert arguments. Every result is 20 x 12, red on
    // the left with a blue rectangle on columns 10 to 19, in 16 x 16 tiles.
    const QStringList variants[] = {
        {"-depth", "8", "-alpha", "off", "-compress", "none"},
        {"-depth", "16", "-alpha", "off", "-compress", "none"},
        {"-depth", "8", "-alpha", "on", "-compress", "none"},
        {"-depth", "8", "-alpha", "off", "-compress", "lzw"},
        {"-depth", "16", "-alpha", "on", "-compress", "zip"},
    };
    for (const QStringList& variant : variants) {
        const std::string path = CasePath("magick.tif");
        QProcess convert;
        convert.start("convert",
                      QStringList{"-size", "20x12", "xc:#FF0000", "-fill", "#0000FF", "-draw",
                                  "rectangle 10,0 19,11", "-define", "tiff:tile-geometry=16x16"} +
                          variant + QStringList{QString::fromStdString(path)});
        // Fails the test if convert doesn't finish within the time limit or exits with a nonzero
        // code.
        ASSERT_TRUE(convert.waitForFinished(testenv::kEventLimitMs) && convert.exitCode() == 0)
            << "ImageMagick's convert is needed (scripts/setup.sh)";
        const std::string name = variant.join(' ').toStdString();
        CRaster image(path, kImageTiff);
        ASSERT_FALSE(image.IsEmpty()) << name << ": " << image.LastError();
        EXPECT_EQ(image.Width(), 20) << name;
        EXPECT_EQ(image.Height(), 12) << name;
        // Column 2 lies in the red part and column 17 in the blue rectangle, both well clear of
        // the edge at 10 and of the tile edge at 16.
        const RGBQUAD left = image.ReadPixel(2, 5), right = image.ReadPixel(17, 5);
        EXPECT_EQ(left.rgbRed, 255) << name;
        EXPECT_EQ(left.rgbBlue, 0) << name;
        EXPECT_EQ(right.rgbRed, 0) << name;
        EXPECT_EQ(right.rgbBlue, 255) << name;
    }
}

// A file under 600 bytes declares a picture far larger than it can hold. Decoding must fail before
// allocating for it, using under 32 MiB more memory at its peak.
TEST(RasterTIF, TinyFileDeclaringAHugePictureIsRefusedBeforeItsBuffer) {
    const std::string bytes = testenv::SharedStripsTiff();
    ASSERT_LT(bytes.size(), 600u);
    const std::string path = CasePath("claims-huge.tif");
    ASSERT_TRUE(testenv::WriteFile(path, bytes));
    // Peak memory growth while one decode runs. The codec and file live only inside the lambda.
    const int growth = testenv::PeakGrowthMiB([&] {
        CImageStdioFile file(path, "rb");
        CRasterTIF codec;
        codec.Decode(file);
    });
    EXPECT_GE(growth, 0);
    EXPECT_LT(growth, 32) << "MiB taken for a picture the file cannot hold";
    CImageStdioFile file(path, "rb");
    CRasterTIF codec;
    EXPECT_FALSE(codec.Decode(file));
    // The same file is decoded again outside the measurement to check the exact error text.
    EXPECT_EQ(codec.LastError(), "Corrupted TIFF file!");
}

namespace {

// A noisy picture stored as the case says: the library's own RGBA reading of it is what the
// editor must show.
struct StoredCase {
    // Cases are filled positionally, in this field order, so any new field must go at the end to
    // keep the existing cases meaning the same.
    const char* name;
    uint16_t compression;
    uint16_t predictor = PREDICTOR_NONE;
    uint16_t bits = 8;
    uint16_t samples = 3;
    // Zero writes the whole height as one strip.
    uint32_t rowsPerStrip = 0;  // 0: one strip
    uint16_t planar = PLANARCONFIG_CONTIG;
    bool bigEndian = false;
    bool cmyk = false;
    // Nonzero writes square tiles of this side instead of strips, and ignores rowsPerStrip.
    uint32_t tileSide = 0;  // 0: strips
    // 97 rows is not a multiple of the 5, 7 or 9 rows per strip the cases use, so the last strip
    // is always short.
    uint32_t height = 97;
};

// Writes one page of noisy pixel bytes in the byte order, planar layout, strip or tile size and
// codec the case names. It fills every plane, then writes plane by plane.
void WriteNoisyTiff(const std::string& path, const StoredCase& c, uint32_t width, uint32_t height) {
    // "wb" writes a big-endian file and "wl" a little-endian one.
    TIFF* t = TIFFOpen(path.c_str(), c.bigEndian ? "wb" : "wl");
    ASSERT_NE(t, nullptr);
    TIFFSetField(t, TIFFTAG_IMAGEWIDTH, width);
    TIFFSetField(t, TIFFTAG_IMAGELENGTH, height);
    TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, c.samples);
    TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, c.bits);
    // CMYK takes precedence. Otherwise three or more samples are RGB and fewer are grey.
    TIFFSetField(t, TIFFTAG_PHOTOMETRIC,
                 c.cmyk ? PHOTOMETRIC_SEPARATED : c.samples >= 3 ? PHOTOMETRIC_RGB : PHOTOMETRIC_MINISBLACK);
    if (c.cmyk)
        TIFFSetField(t, TIFFTAG_INKSET, INKSET_CMYK);
    TIFFSetField(t, TIFFTAG_PLANARCONFIG, c.planar);
    TIFFSetField(t, TIFFTAG_COMPRESSION, c.compression);
    if (c.predictor != PREDICTOR_NONE)
        TIFFSetField(t, TIFFTAG_PREDICTOR, c.predictor);
    if (c.tileSide) {
        TIFFSetField(t, TIFFTAG_TILEWIDTH, c.tileSide);
        TIFFSetField(t, TIFFTAG_TILELENGTH, c.tileSide);
    } else {
        TIFFSetField(t, TIFFTAG_ROWSPERSTRIP, c.rowsPerStrip ? c.rowsPerStrip : height);
    }
    // A fourth sample is declared as associated alpha, except in CMYK, where it is the black ink.
    if (c.samples == 4 && !c.cmyk) {
        const uint16_t alpha = EXTRASAMPLE_ASSOCALPHA;
        TIFFSetField(t, TIFFTAG_EXTRASAMPLES, 1, &alpha);
    }
    // With separate planes each plane holds one sample per pixel. The picture buffer holds every
    // plane's rows, one whole plane after another.
    const bool separate = c.planar == PLANARCONFIG_SEPARATE;
    const uint16_t perPixel = separate ? 1 : c.samples;
    // No rounding is needed, since the cases use only 8 or 16 bits.
    const size_t lineBytes = size_t{width} * perPixel * c.bits / 8;
    const uint16_t planes = separate ? c.samples : 1;
    std::vector<uint8_t> picture(lineBytes * height * planes);
    uint32_t noise = 12345;
    for (size_t i = 0; i < picture.size(); ++i) {
        noise = noise * 1103515245u + 12345u;
        // Runs and smooth stretches beside noise, so that every codec meets each kind.
        const uint32_t x = static_cast<uint32_t>(i % lineBytes / (perPixel * c.bits / 8));
        const uint32_t y = static_cast<uint32_t>(i / lineBytes % height);
        // Columns go in 40-wide bands: noise, then a ramp of x + y, then a constant 7. Column 45,
        // for example, is in the ramp. With 16 bits every byte of a pixel gets the value, not just
        // the high byte.
        picture[i] = (x / 40) % 3 == 0 ? uint8_t(noise >> 16) : (x / 40) % 3 == 1 ? uint8_t(x + y) : uint8_t(7);
    }
    for (uint16_t plane = 0; plane < planes; ++plane) {
        // Start of this plane's rows in the picture buffer.
        const uint8_t* rows = picture.data() + lineBytes * height * plane;
        if (!c.tileSide) {
            for (uint32_t y = 0; y < height; ++y)
                ASSERT_GE(TIFFWriteScanline(t, const_cast<uint8_t*>(rows + lineBytes * y), y, plane), 0);
            continue;
        }
        // Sizes come from the case, not from the library, and must match the tile the library
        // expects.
        const size_t pixelBytes = perPixel * c.bits / 8, tileRow = c.tileSide * pixelBytes;
        std::vector<uint8_t> tile(tileRow * c.tileSide);
        for (uint32_t top = 0; top < height; top += c.tileSide)
            for (uint32_t left = 0; left < width; left += c.tileSide) {
                std::fill(tile.begin(), tile.end(), 0);
                for (uint32_t r = 0; r < c.tileSide && top + r < height; ++r)
                    std::memcpy(&tile[r * tileRow], rows + lineBytes * (top + r) + left * pixelBytes,
                                std::min<size_t>(tileRow, lineBytes - left * pixelBytes));
                ASSERT_GE(TIFFWriteTile(t, tile.data(), left, top, 0, plane), 0);
            }
    }
    TIFFClose(t);
}

}  // namespace

// Strips are decoded from their stored bytes a piece at a time, planes apart one after the
// other, tiles one at a time: every codec, predictor and layout gives exactly the picture the
// library gives.
TEST(RasterTIF, StoredRowsDecodeAsTheLibraryDoes) {
    // The fields follow StoredCase's order: name, compression, predictor, bits, samples, rows per
    // strip, planar, big-endian, CMYK, tile side, height.
    const StoredCase cases[] = {
        {"uncompressed, strips of 7 rows", COMPRESSION_NONE, PREDICTOR_NONE, 8, 3, 7},
        {"LZW", COMPRESSION_LZW},
        {"LZW, predictor", COMPRESSION_LZW, PREDICTOR_HORIZONTAL},
        {"LZW, 16-bit RGBA, predictor, big-endian", COMPRESSION_LZW, PREDICTOR_HORIZONTAL, 16, 4, 0,
         PLANARCONFIG_CONTIG, true},
        {"Deflate, 16-bit, predictor, strips of 9 rows", COMPRESSION_ADOBE_DEFLATE, PREDICTOR_HORIZONTAL, 16, 3, 9},
        {"Deflate, planes apart", COMPRESSION_ADOBE_DEFLATE, PREDICTOR_NONE, 8, 4, 0, PLANARCONFIG_SEPARATE},
        {"Deflate, 16-bit planes apart, big-endian", COMPRESSION_ADOBE_DEFLATE, PREDICTOR_HORIZONTAL, 16, 3, 0,
         PLANARCONFIG_SEPARATE, true},
        {"PackBits", COMPRESSION_PACKBITS},
        {"PackBits, 16-bit RGBA, strips of 5 rows", COMPRESSION_PACKBITS, PREDICTOR_NONE, 16, 4, 5},
        {"PackBits, grey", COMPRESSION_PACKBITS, PREDICTOR_NONE, 8, 1},
        {"LZW, grey, predictor, big-endian", COMPRESSION_LZW, PREDICTOR_HORIZONTAL, 8, 1, 0, PLANARCONFIG_CONTIG,
         true},
        {"CMYK, LZW, planes apart", COMPRESSION_LZW, PREDICTOR_NONE, 8, 4, 0, PLANARCONFIG_SEPARATE, false, true},
        // Tiles go through the library's own decoding, a tile at a time.
        {"tiles, 16-bit RGBA, planes apart", COMPRESSION_ADOBE_DEFLATE, PREDICTOR_NONE, 16, 4, 0, PLANARCONFIG_SEPARATE,
         false, false, 64},
        {"tiles, CMYK, planes apart", COMPRESSION_NONE, PREDICTOR_NONE, 8, 4, 0, PLANARCONFIG_SEPARATE, false, true,
         32},
        {"tiles, RGB", COMPRESSION_LZW, PREDICTOR_HORIZONTAL, 8, 3, 0, PLANARCONFIG_CONTIG, false, false, 48},
        // Strips too large to be decoded whole, or to keep all their spelled strings at hand.
        {"Deflate, one large strip", COMPRESSION_ADOBE_DEFLATE, PREDICTOR_HORIZONTAL, 8, 3, 0, PLANARCONFIG_CONTIG,
         false, false, 0, 1000},
        {"LZW, one large strip", COMPRESSION_LZW, PREDICTOR_NONE, 8, 3, 0, PLANARCONFIG_CONTIG, false, false, 0, 1000},
    };
    // 301 is not a multiple of 32, 48 or 64, so every tiled case has partial tiles on the right.
    constexpr uint32_t kWidth = 301;
    for (const StoredCase& c : cases) {
        SCOPED_TRACE(c.name);
        const uint32_t height = c.height;
        const std::string path = CasePath("stored.tif");
        WriteNoisyTiff(path, c, kWidth, height);
        std::vector<uint32_t> want(size_t{kWidth} * height);
        TIFF* t = TIFFOpen(path.c_str(), "r");
        ASSERT_NE(t, nullptr);
        // The library's own RGBA decoding of the file, top row first, is the expected picture.
        ASSERT_TRUE(TIFFReadRGBAImageOriented(t, kWidth, height, want.data(), ORIENTATION_TOPLEFT, 1));
        TIFFClose(t);
        auto image = Load(path);
        if (image->IsEmpty()) {
            ADD_FAILURE() << image->LastError();
            continue;
        }
        int wrong = 0;
        for (uint32_t y = 0; y < height; ++y) {
            for (uint32_t x = 0; x < kWidth; ++x) {
                const uint32_t w = want[size_t{y} * kWidth + x];
                const RGBQUAD got = image->ReadPixel(int(x), int(y));
                // Alpha is compared only when there are four samples, against the alpha the
                // library reports.
                const bool alphaRight = c.samples != 4 || image->AlphaAt(int(x), int(y)) == TIFFGetA(w);
                if (got.rgbRed != TIFFGetR(w) || got.rgbGreen != TIFFGetG(w) || got.rgbBlue != TIFFGetB(w) ||
                    !alphaRight) {
                    // Every wrong pixel is counted, but only the first three are reported, to keep
                    // a bad case's output short.
                    if (++wrong <= 3)
                        ADD_FAILURE() << "at " << x << "," << y << ": red " << int(got.rgbRed) << " want "
                                      << TIFFGetR(w);
                }
            }
        }
        EXPECT_EQ(wrong, 0);
    }
}

namespace {

// A grey page of two Deflate strips of `rowsPerStrip` rows `width` pixels wide, the first of
// which is a whole zlib stream of only `firstRows` rows: sound as a stream, short as a strip.
std::string ShortDeflateStripTiff(uint32_t width, uint32_t rowsPerStrip, uint32_t firstRows) {
    // Makes a zlib stream of `rows` rows whose byte i holds (i % width) * 7 + i / width,
    // compressed at level 6.
    const auto deflated = [&](uint32_t rows) {
        std::string picture(size_t{width} * rows, '\0');
        for (size_t i = 0; i < picture.size(); ++i)
            picture[i] = static_cast<char>(i % width * 7 + i / width);
        uLongf size = compressBound(picture.size());
        std::string stream(size, '\0');
        compress2(reinterpret_cast<Bytef*>(stream.data()), &size, reinterpret_cast<const Bytef*>(picture.data()),
                  picture.size(), 6);
        stream.resize(size);
        return stream;
    };
    // The first strip holds only firstRows rows, the second a whole strip.
    const std::string first = deflated(firstRows), second = deflated(rowsPerStrip);
    constexpr uint16_t kEntries = 9;
    // Counts 8 header bytes, a 2-byte entry count, nine 12-byte entries and a 4-byte
    // next-directory offset. The two offsets follow at kOffsets, the two byte counts at kCounts,
    // and the strip data at kData.
    constexpr uint32_t kOffsets = 8 + 2 + kEntries * 12 + 4, kCounts = kOffsets + 8, kData = kCounts + 8;
    std::string t = HandWrittenTiff({{256, 4, 1, width},
                                     {257, 4, 1, 2 * rowsPerStrip},
                                     {258, 3, 1, 8},
                                     {259, 3, 1, COMPRESSION_ADOBE_DEFLATE},
                                     {262, 3, 1, PHOTOMETRIC_MINISBLACK},
                                     {273, 4, 2, kOffsets},
                                     {277, 3, 1, 1},
                                     {278, 4, 1, rowsPerStrip},
                                     {279, 4, 2, kCounts}});
    // Appends the two strip offsets and then the two byte counts, four little-endian bytes each,
    // so they land at kOffsets and kCounts.
    testenv::PutLe(t, kData, 4);
    testenv::PutLe(t, kData + uint32_t(first.size()), 4);
    testenv::PutLe(t, uint32_t(first.size()), 4);
    testenv::PutLe(t, uint32_t(second.size()), 4);
    // The strip data follows in order, where the offsets point.
    return t + first + second;
}

}  // namespace

// A Deflate strip whose stream ends before the strip's rows do is damaged data, as the library
// finds it: the page is refused, never shown with rows the strip did not hold. Both ways a strip
// is decoded: a small one whole at once, a large one as a stream a piece at a time.
TEST(RasterTIF, ADeflateStripThatDecodesShortIsRefused) {
    // In both cases the page is twice rowsPerStrip rows high and its first strip inflates short.
    // With width 64, 8 rows and 5 held, 320 bytes come out where 512 are due.
    const struct {
        const char* name;
        uint32_t width, rowsPerStrip, firstRows;
    } cases[] = {
        {"a small strip, decoded whole", 64, 8, 5},
        {"a large strip, decoded as a stream", 1024, 1024, 600},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = CasePath("short-deflate.tif");
        ASSERT_TRUE(testenv::WriteFile(path, ShortDeflateStripTiff(c.width, c.rowsPerStrip, c.firstRows)));
        std::vector<uint32_t> rgba(size_t{c.width} * 2 * c.rowsPerStrip);
        TIFF* t = TIFFOpen(path.c_str(), "r");
        ASSERT_NE(t, nullptr);
        // The library must refuse the same file, which shows the file is damaged rather than
        // misread by the editor.
        EXPECT_FALSE(TIFFReadRGBAImageOriented(t, c.width, 2 * c.rowsPerStrip, rgba.data(), ORIENTATION_TOPLEFT, 1))
            << "the library finds the strip short";
        TIFFClose(t);
        const auto image = Load(path);
        EXPECT_TRUE(image->IsEmpty());
        // The editor must give the corrupted-file text for either size of strip.
        EXPECT_EQ(image->LastError().rfind("Corrupted TIFF file!", 0), 0u) << image->LastError();
    }
}
