// Every depth, photometric and codec of the pages the editor reads row by row, held against the
// library's own RGBA reading of the same file: the editor shows each pixel as the library does.
#include <gtest/gtest.h>
#include <tiffio.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "editor/image/Raster.h"
#include "tests/editor/EditorTestImages.h"

using namespace edtest;

namespace {

struct Page {
    Page(std::string n, uint16_t photo, uint16_t b, uint16_t codec, uint16_t s = 1, std::vector<uint16_t> e = {},
         bool t = false)
        : name(std::move(n)), photometric(photo), bits(b), compression(codec), samples(s), extras(std::move(e)),
          tiled(t) {}
    std::string name;
    uint16_t photometric;
    uint16_t bits;
    uint16_t compression;
    uint16_t samples;
    std::vector<uint16_t> extras;  // EXTRASAMPLE_* of the samples after the colour ones
    bool tiled;
    bool wideMap = true;  // a palette's map holds 16-bit values; else 8-bit values in its fields
    uint32_t width = 37, height = 11;  // rows end inside a byte at every packed depth
    uint32_t rowsPerStrip = 4;
    uint16_t predictor = PREDICTOR_NONE;
    uint16_t planar = PLANARCONFIG_CONTIG;  // planes apart: plane s holds sample s of every pixel
};

constexpr uint32_t kWidth = 37, kHeight = 11;  // the size of every page but the large ones

// Noise in every sample, but the first column is all zeros: black, or L* = 0.
uint32_t SampleAt(uint32_t x, uint32_t y, uint16_t s, uint16_t bits) {
    if (x == 0)
        return 0;
    uint32_t v = (x * 2654435761u) ^ (y * 40503u) ^ (s * 97u);
    v ^= v >> 13;
    v *= 0x5bd1e995u;
    v ^= v >> 15;
    return v & ((bits == 16 ? 0x10000u : 1u << bits) - 1);
}

void PutSample(std::vector<uint8_t>& line, uint16_t bits, size_t index, uint32_t value) {
    if (bits == 16) {
        const uint16_t v = static_cast<uint16_t>(value);
        std::memcpy(&line[2 * index], &v, 2);
        return;
    }
    const size_t bit = index * bits;
    line[bit / 8] |= static_cast<uint8_t>(value << (8 - bits - bit % 8));
}

void WritePage(const std::string& path, const Page& p) {
    TIFF* t = TIFFOpen(path.c_str(), "w");
    ASSERT_NE(t, nullptr);
    TIFFSetField(t, TIFFTAG_IMAGEWIDTH, p.width);
    TIFFSetField(t, TIFFTAG_IMAGELENGTH, p.height);
    TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, p.samples);
    TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, p.bits);
    TIFFSetField(t, TIFFTAG_PHOTOMETRIC, p.photometric);
    TIFFSetField(t, TIFFTAG_COMPRESSION, p.compression);
    TIFFSetField(t, TIFFTAG_PLANARCONFIG, p.planar);
    if (p.predictor != PREDICTOR_NONE)
        TIFFSetField(t, TIFFTAG_PREDICTOR, p.predictor);
    if (!p.extras.empty())
        TIFFSetField(t, TIFFTAG_EXTRASAMPLES, static_cast<uint16_t>(p.extras.size()), p.extras.data());
    std::vector<uint16_t> map;
    if (p.photometric == PHOTOMETRIC_PALETTE) {
        const uint32_t n = 1u << p.bits;
        map.resize(3 * n);
        for (uint32_t i = 0; i < 3 * n; ++i) {
            // Wide values whose high byte and whose 255/65535 share differ.
            const uint32_t wide = (i * 40961u + 0x00FFu) & 0xFFFFu;
            map[i] = static_cast<uint16_t>(p.wideMap ? wide : wide >> 8);
        }
        TIFFSetField(t, TIFFTAG_COLORMAP, map.data(), map.data() + n, map.data() + 2 * n);
    }
    // The rows of each plane: all the samples of a pixel together, or one sample a plane.
    const bool apart = p.planar == PLANARCONFIG_SEPARATE;
    const uint16_t planes = apart ? p.samples : 1, perPixel = apart ? 1 : p.samples;
    const size_t lineBytes = (size_t{p.width} * perPixel * p.bits + 7) / 8;
    std::vector<std::vector<std::vector<uint8_t>>> lines(
        planes, std::vector<std::vector<uint8_t>>(p.height, std::vector<uint8_t>(lineBytes, 0)));
    for (uint16_t plane = 0; plane < planes; ++plane)
        for (uint32_t y = 0; y < p.height; ++y)
            for (uint32_t x = 0; x < p.width; ++x)
                for (uint16_t s = 0; s < perPixel; ++s)
                    PutSample(lines[plane][y], p.bits, size_t{x} * perPixel + s,
                              SampleAt(x, y, uint16_t(plane + s), p.bits));
    if (p.tiled) {
        constexpr uint32_t kTile = 16;
        TIFFSetField(t, TIFFTAG_TILEWIDTH, kTile);
        TIFFSetField(t, TIFFTAG_TILELENGTH, kTile);
        const size_t tileRow = static_cast<size_t>(TIFFTileRowSize(t));
        std::vector<uint8_t> tile(static_cast<size_t>(TIFFTileSize(t)));
        for (uint16_t plane = 0; plane < planes; ++plane)
            for (uint32_t left = 0; left < p.width; left += kTile) {
                std::fill(tile.begin(), tile.end(), 0);
                const size_t offset = size_t{left} * perPixel * p.bits / 8;
                for (uint32_t r = 0; r < p.height; ++r)
                    std::memcpy(&tile[r * tileRow], &lines[plane][r][offset], std::min(tileRow, lineBytes - offset));
                ASSERT_GE(TIFFWriteTile(t, tile.data(), left, 0, 0, plane), 0);
            }
    } else {
        // JPEG strips hold whole blocks of eight rows.
        TIFFSetField(t, TIFFTAG_ROWSPERSTRIP, p.compression == COMPRESSION_JPEG ? 8u : p.rowsPerStrip);
        for (uint16_t plane = 0; plane < planes; ++plane)
            for (uint32_t y = 0; y < p.height; ++y)
                ASSERT_GE(TIFFWriteScanline(t, lines[plane][y].data(), y, plane), 0);
    }
    TIFFClose(t);
}

std::vector<uint32_t> LibraryReading(const std::string& path, uint32_t width = kWidth, uint32_t height = kHeight) {
    std::vector<uint32_t> rgba(size_t{width} * height);
    TIFF* t = TIFFOpen(path.c_str(), "r");
    EXPECT_NE(t, nullptr);
    if (!t)
        return {};
    const bool read = TIFFReadRGBAImageOriented(t, width, height, rgba.data(), ORIENTATION_TOPLEFT, 1);
    TIFFClose(t);
    EXPECT_TRUE(read) << "the library reads the page";
    return read ? rgba : std::vector<uint32_t>{};
}

// The pixels where the editor's picture differs from the library's reading, the first few told.
// A memory limit of `limit` bytes where it is not 0.
void ExpectAsLibrary(const std::string& path, const std::vector<uint32_t>& want, uint32_t width = kWidth,
                     uint32_t height = kHeight, uint64_t limit = 0) {
    CRaster image;
    image.SetMemoryLimit(limit);
    image.LoadFile(path, kImageTiff);
    ASSERT_FALSE(image.IsEmpty()) << image.LastError();
    ASSERT_EQ(image.Width(), int(width));
    ASSERT_EQ(image.Height(), int(height));
    int wrong = 0;
    for (uint32_t y = 0; y < height; ++y) {
        for (uint32_t x = 0; x < width; ++x) {
            const uint32_t w = want[size_t{y} * width + x];
            const RGBQUAD got = image.ReadPixel(int(x), int(y));
            const int alpha = image.HasAlpha() ? image.AlphaAt(int(x), int(y)) : 255;
            if (got.rgbRed == TIFFGetR(w) && got.rgbGreen == TIFFGetG(w) && got.rgbBlue == TIFFGetB(w) &&
                alpha == int(TIFFGetA(w)))
                continue;
            if (++wrong <= 3)
                ADD_FAILURE() << "at " << x << "," << y << ": " << int(got.rgbRed) << "," << int(got.rgbGreen)
                              << "," << int(got.rgbBlue) << " alpha " << alpha << ", the library "
                              << TIFFGetR(w) << "," << TIFFGetG(w) << "," << TIFFGetB(w) << " alpha "
                              << TIFFGetA(w);
        }
    }
    EXPECT_EQ(wrong, 0);
}

std::vector<Page> DepthTable() {
    struct Kind {
        const char* name;
        uint16_t photometric;
        std::vector<uint16_t> depths;
    };
    const Kind kinds[] = {
        {"grey", PHOTOMETRIC_MINISBLACK, {1, 2, 4, 8, 16}},
        {"min-is-white", PHOTOMETRIC_MINISWHITE, {1, 2, 4, 8, 16}},
        {"palette", PHOTOMETRIC_PALETTE, {1, 2, 4, 8}},
    };
    struct Codec {
        const char* name;
        uint16_t compression;
    };
    const Codec codecs[] = {{"none", COMPRESSION_NONE},
                            {"LZW", COMPRESSION_LZW},
                            {"Deflate", COMPRESSION_ADOBE_DEFLATE},
                            {"PackBits", COMPRESSION_PACKBITS}};
    std::vector<Page> pages;
    for (const Kind& kind : kinds) {
        for (uint16_t bits : kind.depths) {
            for (const Codec& codec : codecs) {
                pages.emplace_back(std::string(kind.name) + " " + std::to_string(bits) + "-bit " + codec.name,
                                   kind.photometric, bits, codec.compression);
            }
        }
    }
    return pages;
}

}  // namespace

TEST(RasterTIFDepth, PackedGreyAndPalettePagesDrawAsTheLibraryReadsThem) {
    std::vector<Page> pages = DepthTable();
    const Page others[] = {
        {"min-is-white 1-bit CCITT G4", PHOTOMETRIC_MINISWHITE, 1, COMPRESSION_CCITTFAX4},
        {"min-is-white 1-bit CCITT G3", PHOTOMETRIC_MINISWHITE, 1, COMPRESSION_CCITTFAX3},
        {"grey 1-bit CCITT RLE", PHOTOMETRIC_MINISBLACK, 1, COMPRESSION_CCITTRLE},
        {"grey 8-bit JPEG", PHOTOMETRIC_MINISBLACK, 8, COMPRESSION_JPEG},
        {"grey 2-bit tiles, LZW", PHOTOMETRIC_MINISBLACK, 2, COMPRESSION_LZW, 1, {}, true},
        {"palette 2-bit tiles", PHOTOMETRIC_PALETTE, 2, COMPRESSION_ADOBE_DEFLATE, 1, {}, true},
        {"grey and associated alpha", PHOTOMETRIC_MINISBLACK, 8, COMPRESSION_LZW, 2, {EXTRASAMPLE_ASSOCALPHA}},
    };
    pages.insert(pages.end(), std::begin(others), std::end(others));
    for (uint16_t bits : {2, 8}) {
        pages.emplace_back("palette " + std::to_string(bits) + "-bit, 8-bit values in the map", PHOTOMETRIC_PALETTE,
                           bits, COMPRESSION_LZW);
        pages.back().wideMap = false;
    }
    for (const Page& p : pages) {
        SCOPED_TRACE(p.name);
        const std::string path = CasePath("depth.tif");
        WritePage(path, p);
        const std::vector<uint32_t> want = LibraryReading(path);
        if (!want.empty())
            ExpectAsLibrary(path, want);
    }
}

// Pages large enough to be decoded in bands of strips, a thread each (the packed depths fill one
// band at this size): every codec and depth of the editor's own decoders, in strips of a row
// and of an odd count of rows, again where the memory limit leaves room for one band only. Each
// picture is made in memory a picture before it held, so a pixel left unwritten shows.
TEST(RasterTIFDepth, PagesDecodedInBandsOfStripsDrawAsTheLibraryReadsThem) {
    std::vector<Page> pages = {
        {"RGB 8-bit LZW predictor", PHOTOMETRIC_RGB, 8, COMPRESSION_LZW, 3},
        {"RGB 8-bit Deflate", PHOTOMETRIC_RGB, 8, COMPRESSION_ADOBE_DEFLATE, 3},
        {"RGB 16-bit LZW", PHOTOMETRIC_RGB, 16, COMPRESSION_LZW, 3},
        {"RGB and alpha PackBits", PHOTOMETRIC_RGB, 8, COMPRESSION_PACKBITS, 4, {EXTRASAMPLE_ASSOCALPHA}},
        {"palette 8-bit LZW", PHOTOMETRIC_PALETTE, 8, COMPRESSION_LZW},
        {"grey 2-bit LZW", PHOTOMETRIC_MINISBLACK, 2, COMPRESSION_LZW},
        {"min-is-white 1-bit none", PHOTOMETRIC_MINISWHITE, 1, COMPRESSION_NONE},
        {"grey 4-bit Deflate", PHOTOMETRIC_MINISBLACK, 4, COMPRESSION_ADOBE_DEFLATE},
        {"grey 8-bit PackBits", PHOTOMETRIC_MINISBLACK, 8, COMPRESSION_PACKBITS},
        {"grey and alpha LZW", PHOTOMETRIC_MINISBLACK, 8, COMPRESSION_LZW, 2, {EXTRASAMPLE_ASSOCALPHA}},
        {"grey and alpha in planes apart, Deflate", PHOTOMETRIC_MINISBLACK, 8, COMPRESSION_ADOBE_DEFLATE, 2,
         {EXTRASAMPLE_ASSOCALPHA}},
        {"grey 16-bit and alpha in planes apart, LZW predictor", PHOTOMETRIC_MINISBLACK, 16, COMPRESSION_LZW, 3,
         {EXTRASAMPLE_ASSOCALPHA, EXTRASAMPLE_UNSPECIFIED}},
    };
    pages[0].predictor = pages[2].predictor = pages[4].predictor = pages[11].predictor = PREDICTOR_HORIZONTAL;
    pages[10].planar = pages[11].planar = PLANARCONFIG_SEPARATE;
    const std::string path = CasePath("bands.tif");
    for (Page p : pages) {
        for (const uint32_t rows : {1u, 97u}) {
            p.width = 2003, p.height = 1031, p.rowsPerStrip = rows;
            SCOPED_TRACE(p.name + ", strips of " + std::to_string(rows) + " rows");
            WritePage(path, p);
            const std::vector<uint32_t> want = LibraryReading(path, p.width, p.height);
            if (want.empty())
                continue;
            ExpectAsLibrary(path, want, p.width, p.height);
            // The picture and a single band's working memory fit, a second band's would not.
            const uint64_t picture = uint64_t{p.width} * p.height * (p.photometric == PHOTOMETRIC_RGB ? 4 : 2);
            ExpectAsLibrary(path, want, p.width, p.height, picture + (uint64_t{3} << 20));
        }
    }
}

// Colour pages whose samples the library makes colours of: L*a*b*, and RGB with an alpha
// among more samples than four.
TEST(RasterTIFDepth, LabAndExtraSamplePagesDrawAsTheLibraryReadsThem) {
    const Page pages[] = {
        {"L*a*b* 8-bit", PHOTOMETRIC_CIELAB, 8, COMPRESSION_NONE, 3},
        {"L*a*b* 8-bit LZW", PHOTOMETRIC_CIELAB, 8, COMPRESSION_LZW, 3},
        {"L*a*b* 16-bit Deflate", PHOTOMETRIC_CIELAB, 16, COMPRESSION_ADOBE_DEFLATE, 3},
        {"RGB, alpha and one more", PHOTOMETRIC_RGB, 8, COMPRESSION_LZW, 5,
         {EXTRASAMPLE_ASSOCALPHA, EXTRASAMPLE_UNSPECIFIED}},
        {"RGB 16-bit, alpha and one more", PHOTOMETRIC_RGB, 16, COMPRESSION_ADOBE_DEFLATE, 5,
         {EXTRASAMPLE_ASSOCALPHA, EXTRASAMPLE_UNSPECIFIED}},
        {"RGB, an extra sample of no stated kind", PHOTOMETRIC_RGB, 8, COMPRESSION_PACKBITS, 4,
         {EXTRASAMPLE_UNSPECIFIED}},
        {"RGB tiles, alpha and one more", PHOTOMETRIC_RGB, 8, COMPRESSION_NONE, 5,
         {EXTRASAMPLE_ASSOCALPHA, EXTRASAMPLE_UNSPECIFIED}, true},
    };
    for (const Page& p : pages) {
        SCOPED_TRACE(p.name);
        const std::string path = CasePath("colour.tif");
        WritePage(path, p);
        const std::vector<uint32_t> want = LibraryReading(path);
        if (!want.empty())
            ExpectAsLibrary(path, want);
    }
}

// Unassociated alpha is kept as stored rather than multiplied in, among five samples as among
// four: the editor shows what the library shows for the same samples declared associated.
TEST(RasterTIFDepth, UnassociatedAlphaAmongFiveSamplesKeepsItsSamples) {
    Page p{"RGB, unassociated alpha and one more", PHOTOMETRIC_RGB, 8, COMPRESSION_LZW, 5,
           {EXTRASAMPLE_ASSOCALPHA, EXTRASAMPLE_UNSPECIFIED}};
    const std::string associated = CasePath("associated.tif");
    WritePage(associated, p);
    const std::vector<uint32_t> want = LibraryReading(associated);
    ASSERT_FALSE(want.empty());
    p.extras[0] = EXTRASAMPLE_UNASSALPHA;
    const std::string unassociated = CasePath("unassociated.tif");
    WritePage(unassociated, p);
    ExpectAsLibrary(unassociated, want);
}

// L*a*b* with an alpha, which the library does not convert, goes through the editor's own
// conversion: L* = 0 is black there too, and each pixel keeps its alpha.
TEST(RasterTIFDepth, LabWithAlphaKeepsItsAlphaAndShowsLZeroBlack) {
    const Page p{"L*a*b* and alpha", PHOTOMETRIC_CIELAB, 8, COMPRESSION_LZW, 4, {EXTRASAMPLE_ASSOCALPHA}};
    const std::string path = CasePath("lab-alpha.tif");
    WritePage(path, p);
    CRaster image;
    image.LoadFile(path, kImageTiff);
    ASSERT_FALSE(image.IsEmpty()) << image.LastError();
    ASSERT_TRUE(image.HasAlpha());
    for (uint32_t y = 0; y < kHeight; ++y) {
        const RGBQUAD black = image.ReadPixel(0, int(y));
        EXPECT_EQ(black.rgbRed + black.rgbGreen + black.rgbBlue, 0) << "row " << y;
        for (uint32_t x = 0; x < kWidth; ++x)
            ASSERT_EQ(image.AlphaAt(int(x), int(y)), SampleAt(x, y, 3, 8)) << x << "," << y;
    }
}

// Grey pages with samples after the grey: the photometric says how a page is read, and an extra
// sample is alpha only where ExtraSamples says so.
TEST(RasterTIFDepth, GreyPagesWithExtraSamplesDrawAsTheLibraryReadsThem) {
    std::vector<Page> pages = {
        {"grey, one extra of no stated kind", PHOTOMETRIC_MINISBLACK, 8, COMPRESSION_LZW, 2, {EXTRASAMPLE_UNSPECIFIED}},
        {"grey, two extras", PHOTOMETRIC_MINISBLACK, 8, COMPRESSION_NONE, 3,
         {EXTRASAMPLE_UNSPECIFIED, EXTRASAMPLE_UNSPECIFIED}},
        {"grey, three extras", PHOTOMETRIC_MINISBLACK, 8, COMPRESSION_ADOBE_DEFLATE, 4,
         {EXTRASAMPLE_UNSPECIFIED, EXTRASAMPLE_UNSPECIFIED, EXTRASAMPLE_UNSPECIFIED}},
        {"min-is-white, two extras", PHOTOMETRIC_MINISWHITE, 8, COMPRESSION_PACKBITS, 3,
         {EXTRASAMPLE_UNSPECIFIED, EXTRASAMPLE_UNSPECIFIED}},
        {"grey 16-bit, two extras", PHOTOMETRIC_MINISBLACK, 16, COMPRESSION_LZW, 3,
         {EXTRASAMPLE_UNSPECIFIED, EXTRASAMPLE_UNSPECIFIED}},
        {"grey, unassociated alpha", PHOTOMETRIC_MINISBLACK, 8, COMPRESSION_LZW, 2, {EXTRASAMPLE_UNASSALPHA}},
    };
    for (const Page& p : pages) {
        SCOPED_TRACE(p.name);
        const std::string path = CasePath("grey-extras.tif");
        WritePage(path, p);
        const std::vector<uint32_t> want = LibraryReading(path);
        if (!want.empty())
            ExpectAsLibrary(path, want);
    }
}

// One L*a*b* conversion: a page with an alpha shows each pixel's colour as the library shows the
// same three samples of a page without one, and keeps its alpha.
TEST(RasterTIFDepth, LabWithAlphaShowsTheColoursOfLabWithout) {
    for (uint16_t bits : {8, 16}) {
        SCOPED_TRACE(bits);
        const std::string plain = CasePath("lab.tif");
        WritePage(plain, Page{"L*a*b*", PHOTOMETRIC_CIELAB, bits, COMPRESSION_LZW, 3});
        std::vector<uint32_t> want = LibraryReading(plain);
        ASSERT_FALSE(want.empty());
        for (uint32_t y = 0; y < kHeight; ++y)
            for (uint32_t x = 0; x < kWidth; ++x) {
                uint32_t& w = want[size_t{y} * kWidth + x];
                const uint32_t alpha = SampleAt(x, y, 3, bits) >> (bits - 8);
                w = (w & 0x00FFFFFFu) | (alpha << 24);
            }
        const std::string withAlpha = CasePath("lab-alpha.tif");
        WritePage(withAlpha, Page{"L*a*b* and alpha", PHOTOMETRIC_CIELAB, bits, COMPRESSION_LZW, 4,
                                  {EXTRASAMPLE_UNASSALPHA}});
        ExpectAsLibrary(withAlpha, want);
    }
}

// RGB of 1, 2 and 4 bits a sample, which the library's RGBA reading refuses: each sample spread
// over 0..255, as the RGB of 8 bits are.
TEST(RasterTIFDepth, PackedRgbPagesShowTheirSamplesSpreadOverTheByte) {
    for (uint16_t bits : {1, 2, 4}) {
        SCOPED_TRACE(bits);
        const std::string path = CasePath("packed-rgb.tif");
        WritePage(path, Page{"RGB", PHOTOMETRIC_RGB, bits, COMPRESSION_LZW, 3});
        CRaster image;
        image.LoadFile(path, kImageTiff);
        ASSERT_FALSE(image.IsEmpty()) << image.LastError();
        const uint32_t top = (1u << bits) - 1;
        int wrong = 0;
        for (uint32_t y = 0; y < kHeight; ++y)
            for (uint32_t x = 0; x < kWidth; ++x) {
                const RGBQUAD got = image.ReadPixel(int(x), int(y));
                const int want[3] = {int(SampleAt(x, y, 0, bits) * 255 / top), int(SampleAt(x, y, 1, bits) * 255 / top),
                                     int(SampleAt(x, y, 2, bits) * 255 / top)};
                if (got.rgbRed != want[0] || got.rgbGreen != want[1] || got.rgbBlue != want[2]) {
                    if (++wrong <= 3)
                        ADD_FAILURE() << "at " << x << "," << y << ": " << int(got.rgbRed) << "," << int(got.rgbGreen)
                                      << "," << int(got.rgbBlue) << ", want " << want[0] << "," << want[1] << ","
                                      << want[2];
                }
            }
        EXPECT_EQ(wrong, 0);
    }
}

// Grey and min-is-white pages whose samples lie in planes apart, 8 and 16 bits, with one to
// three extra samples of every kind, in strips and tiles of every codec: each drawn as the
// library draws it, with the alpha where the library finds one. Two departures, those of the
// colour pages: unassociated alpha is kept as stored (the library's reading of the same page
// declared associated is the one to match), and a min-is-white page is white where its samples
// are 0 (the library draws such planes as min-is-black ones, a negative of the page).
TEST(RasterTIFDepth, GreyPagesWithExtraSamplesInPlanesApartDrawAsTheLibraryDrawsThem) {
    const uint16_t codecs[] = {COMPRESSION_NONE, COMPRESSION_LZW, COMPRESSION_ADOBE_DEFLATE, COMPRESSION_PACKBITS};
    const uint16_t kinds[] = {EXTRASAMPLE_UNSPECIFIED, EXTRASAMPLE_ASSOCALPHA, EXTRASAMPLE_UNASSALPHA};
    const char* kindNames[] = {"unspecified", "associated", "unassociated"};
    const std::string path = CasePath("planes.tif"), twinPath = CasePath("planes-twin.tif");
    int index = 0;
    for (uint16_t photometric : {PHOTOMETRIC_MINISBLACK, PHOTOMETRIC_MINISWHITE}) {
        for (uint16_t bits : {8, 16}) {
            for (uint16_t count = 1, combinations = 3; count <= 3; ++count, combinations *= 3) {
                for (uint16_t combination = 0; combination < combinations; ++combination, ++index) {
                    std::vector<uint16_t> extras;
                    std::string name = std::string(photometric == PHOTOMETRIC_MINISWHITE ? "min-is-white " : "grey ") +
                                       std::to_string(bits) + "-bit,";
                    for (uint16_t c = combination, i = 0; i < count; ++i, c /= 3) {
                        extras.push_back(kinds[c % 3]);
                        name += std::string(" ") + kindNames[c % 3];
                    }
                    Page p{name, photometric, bits, codecs[index % 4], uint16_t(1 + count), extras, index % 3 == 0};
                    p.planar = PLANARCONFIG_SEPARATE;
                    SCOPED_TRACE(p.name + (p.tiled ? ", tiles" : ", strips") + ", codec " +
                                 std::to_string(p.compression));
                    WritePage(path, p);
                    Page twin = p;
                    twin.photometric = PHOTOMETRIC_MINISBLACK;
                    std::replace(twin.extras.begin(), twin.extras.end(), uint16_t(EXTRASAMPLE_UNASSALPHA),
                                 uint16_t(EXTRASAMPLE_ASSOCALPHA));
                    WritePage(twinPath, twin);
                    std::vector<uint32_t> want = LibraryReading(twinPath);
                    if (want.empty())
                        continue;
                    if (photometric == PHOTOMETRIC_MINISWHITE) {
                        for (uint32_t& w : want)
                            w = (w & 0xFF000000u) | (~w & 0x00FFFFFFu);
                    }
                    ExpectAsLibrary(path, want);
                }
            }
        }
    }
}

// Planes apart of pages the library's reading does not take that way (grey of 1, 2 and 4 bits,
// palette): the first plane is the picture, drawn as the page of that sample alone.
TEST(RasterTIFDepth, PackedAndPalettePagesInPlanesApartShowTheirFirstPlane) {
    std::vector<Page> pages = {
        {"grey 1-bit, one extra", PHOTOMETRIC_MINISBLACK, 1, COMPRESSION_NONE, 2, {EXTRASAMPLE_UNSPECIFIED}},
        {"grey 4-bit, two extras", PHOTOMETRIC_MINISBLACK, 4, COMPRESSION_LZW, 3,
         {EXTRASAMPLE_UNSPECIFIED, EXTRASAMPLE_UNSPECIFIED}},
        {"min-is-white 2-bit and alpha", PHOTOMETRIC_MINISWHITE, 2, COMPRESSION_ADOBE_DEFLATE, 2,
         {EXTRASAMPLE_ASSOCALPHA}},
        {"palette 8-bit, one extra", PHOTOMETRIC_PALETTE, 8, COMPRESSION_PACKBITS, 2, {EXTRASAMPLE_UNSPECIFIED}},
        {"palette 4-bit tiles, one extra", PHOTOMETRIC_PALETTE, 4, COMPRESSION_LZW, 2, {EXTRASAMPLE_UNSPECIFIED},
         true},
    };
    const std::string path = CasePath("planes.tif"), firstPath = CasePath("first-plane.tif");
    for (Page p : pages) {
        SCOPED_TRACE(p.name);
        Page first = p;
        first.samples = 1, first.extras.clear();
        WritePage(firstPath, first);
        const std::vector<uint32_t> want = LibraryReading(firstPath);
        if (want.empty())
            continue;
        p.planar = PLANARCONFIG_SEPARATE;
        WritePage(path, p);
        ExpectAsLibrary(path, want);
    }
}
