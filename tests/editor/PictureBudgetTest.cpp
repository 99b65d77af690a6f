// What the editor lets one picture take: the size is read where and as the decoder reads it,
// whatever layout the file has, and the budget follows the memory the machine has available.
#include <gtest/gtest.h>
#include <tiffio.h>

#include <filesystem>
#include <vector>

#include "editor/app/PreviewDecoder.h"
#include "editor/document/PictureBudget.h"
#include "editor/document/QivImagerDoc.h"
#include "editor/strings/ImagerStrings.h"
#include "tests/common/HandWrittenTiff.h"
#include "editor/image/Raster.h"
#include "tests/editor/DocFixtures.h"
#include "tests/editor/ResidentPeak.h"

namespace {

using namespace doctest;

// Sample s (red, green, blue, alpha) of pixel (x, y) of the colour TIFFs below.
uint8_t ColourSample(uint32_t x, uint32_t y, int s) {
    const uint32_t values[] = {x, y, x + y, x * 3 + y};
    return static_cast<uint8_t>(values[s] & 0xFF);
}

// How a colour TIFF stores its picture. One strip (per plane) holding the whole picture is how
// scanners and many programs write it.
struct ColourLayout {
    const char* name;
    uint16_t samples = 4;
    uint16_t bits = 8;
    uint16_t compression = COMPRESSION_NONE;
    uint16_t photometric = PHOTOMETRIC_RGB;
    uint16_t planar = PLANARCONFIG_CONTIG;
    bool alphaTag = true;  // a fourth RGB sample declared as alpha by its tag
    uint32_t tileSide = 0;  // 0: strips
};

// A colour TIFF of ColourSample values. 16-bit samples repeat the byte, so that the sample
// stands for the same colour however it is reduced to 8 bits.
bool WriteColourTiff(const std::string& path, uint32_t width, uint32_t height, const ColourLayout& layout) {
    TIFF* tiff = TIFFOpen(path.c_str(), "w");
    if (!tiff)
        return false;
    TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, width);
    TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, height);
    TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, layout.samples);
    TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, layout.bits);
    TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, layout.photometric);
    TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, layout.planar);
    TIFFSetField(tiff, TIFFTAG_COMPRESSION, layout.compression);
    if (layout.photometric == PHOTOMETRIC_SEPARATED)
        TIFFSetField(tiff, TIFFTAG_INKSET, INKSET_CMYK);
    if (layout.tileSide) {
        TIFFSetField(tiff, TIFFTAG_TILEWIDTH, layout.tileSide);
        TIFFSetField(tiff, TIFFTAG_TILELENGTH, layout.tileSide);
    } else {
        TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, height);
    }
    if (layout.samples == 4 && layout.photometric == PHOTOMETRIC_RGB && layout.alphaTag) {
        const uint16_t alpha = EXTRASAMPLE_UNASSALPHA;
        TIFFSetField(tiff, TIFFTAG_EXTRASAMPLES, 1, &alpha);
    }
    const bool separate = layout.planar == PLANARCONFIG_SEPARATE;
    const size_t bytes = layout.bits / 8;
    const int perPixel = separate ? 1 : layout.samples;
    // One pixel's samples, each repeated for every byte of a sample.
    const auto put = [&](uint8_t* out, uint32_t x, uint32_t y, int first, int count) {
        for (int s = first; s < first + count; ++s) {
            const uint8_t v = ColourSample(x, y, s);
            *out++ = v;
            if (bytes == 2)
                *out++ = v;
        }
    };
    bool written = true;
    if (layout.tileSide) {
        const uint32_t side = layout.tileSide;
        const size_t pixelBytes = layout.samples * bytes;
        std::vector<uint8_t> tile(size_t{side} * side * pixelBytes);
        for (uint32_t top = 0; top < height && written; top += side)
            for (uint32_t left = 0; left < width && written; left += side) {
                for (uint32_t r = 0; r < side; ++r)
                    for (uint32_t c = 0; c < side; ++c)
                        put(&tile[(size_t{r} * side + c) * pixelBytes], left + c, top + r, 0, layout.samples);
                written = TIFFWriteTile(tiff, tile.data(), left, top, 0, 0) >= 0;
            }
    } else {
        const size_t pixelBytes = perPixel * bytes;
        std::vector<uint8_t> line(size_t{width} * pixelBytes);
        for (int plane = 0; plane < (separate ? layout.samples : 1) && written; ++plane)
            for (uint32_t y = 0; y < height && written; ++y) {
                for (uint32_t x = 0; x < width; ++x)
                    put(&line[x * pixelBytes], x, y, separate ? plane : 0, perPixel);
                written = TIFFWriteScanline(tiff, line.data(), y, uint16_t(plane)) >= 0;
            }
    }
    TIFFClose(tiff);
    return written;
}

// The colour the editor shows for pixel (x, y) of a TIFF of that layout.
RGBQUAD ExpectedColour(const ColourLayout& layout, uint32_t x, uint32_t y) {
    if (layout.photometric == PHOTOMETRIC_SEPARATED) {
        const int white = 255 - ColourSample(x, y, 3);
        const auto ink = [&](int s) { return BYTE(white * (255 - ColourSample(x, y, s)) / 255); };
        return RGBQUAD{ink(2), ink(1), ink(0), 0};
    }
    return RGBQUAD{ColourSample(x, y, 2), ColourSample(x, y, 1), ColourSample(x, y, 0), 0};
}

// A BITMAPINFOHEADER of a 24-bit picture, as a bare DIB starts or a BMP goes on after "BM".
std::string InfoHeader(uint32_t width, uint32_t height) {
    std::string header;
    testenv::PutLe(header, 40, 4);
    testenv::PutLe(header, width, 4);
    testenv::PutLe(header, height, 4);
    testenv::PutLe(header, 1, 2);
    testenv::PutLe(header, 24, 2);
    header.append(24, '\0');
    return header;
}

std::string WithFileHeader(const std::string& dib) {
    std::string file = "BM";
    testenv::PutLe(file, uint32_t(14 + dib.size()), 4);
    testenv::PutLe(file, 0, 4);
    testenv::PutLe(file, 14 + 40, 4);
    return file + dib;
}

// Every layout the decoders take, each once declaring a picture far beyond the budget in a few
// bytes and once as a small real picture: the large one is refused with its size before any
// decoding, by the editor, by Mix and by the open dialog's preview; the small one opens.
TEST(PictureBudget, EveryLayoutTheDecodersTakeIsMeasuredAsTheyReadIt) {
    RegisterImagerStrings();
    const AvailableMemoryStandIn available(2 * kGiB);
    const std::string folder = testenv::MakeTempFolder("layouts");
    const std::string scratch = folder + "/scratch";
    const auto bytesOf = [&](const QImage& picture, int32_t type) {
        EXPECT_TRUE(SavePicture(picture, scratch, type));
        return testenv::ReadFile(scratch);
    };
    const QImage small = Solid(64, 48, Qt::red);
    const std::string smallBmp = bytesOf(small, kImageBmp);
    const std::string prefix(8, '\0');
    const struct {
        const char* layout;
        const char* name;
        std::string huge;
        const char* declared;
        std::string fine;
    } cases[] = {
        {"JPEG", "a.jpg", testenv::ReadFile(JpegDeclaring(scratch, 11585, 11585)),
         "11585 x 11585 pixels", bytesOf(small, kImageJpeg)},
        {"JPEG behind 8 bytes", "b.jpg", prefix + testenv::ReadFile(JpegDeclaring(scratch, 11585, 11585)),
         "11585 x 11585 pixels", prefix + bytesOf(small, kImageJpeg)},
        {"BMP", "c.bmp", WithFileHeader(InfoHeader(11585, 11585) + std::string(1024, '\0')),
         "11585 x 11585 pixels", smallBmp},
        {"bare DIB", "d.bmp", InfoHeader(11585, 11585) + std::string(1024, '\0'), "11585 x 11585 pixels",
         smallBmp.substr(14)},
        {"TIFF", "e.tif", testenv::SharedStripsTiff(), "16384 x 8192 pixels", bytesOf(small, kImageTiff)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.layout);
        const std::string path = folder + "/" + c.name;
        ASSERT_TRUE(testenv::WriteFile(path, c.huge));
        CQivImagerDoc doc;
        EXPECT_FALSE(doc.OnOpenDocument(path));
        EXPECT_NE(doc.OpenFailure().find(std::string(c.declared) + ". Editing it would need about"),
                  std::string::npos)
            << doc.OpenFailure();
        EXPECT_NE(doc.OpenFailure().find("more than the 1024 MB"), std::string::npos) << doc.OpenFailure();
        std::string reason;
        EXPECT_FALSE(LoadPictureForEditing(path, kImageUnknown, reason));  // Mix and Add Photo
        EXPECT_NE(reason.find(c.declared), std::string::npos) << reason;
        EXPECT_TRUE(DecodePreview(path, QSize(180, 180)).isNull());

        ASSERT_TRUE(testenv::WriteFile(path, c.fine));
        CQivImagerDoc fine;
        EXPECT_TRUE(fine.OnOpenDocument(path)) << fine.OpenFailure();
        EXPECT_FALSE(DecodePreview(path, QSize(180, 180)).isNull());
    }
}

// The editor may take half the memory the machine has available: a 108-megapixel photo
// (about 1 GB to edit) is refused where 2 GB are available and taken where 24 GB are. When the
// system does not say, a fixed gigabyte.
TEST(PictureBudget, FollowsTheMemoryTheMachineHasAvailable) {
    RegisterImagerStrings();
    const std::string photo = JpegDeclaring(testenv::MakeTempFolder("budget") + "/large.jpg", 12000, 9000);
    const struct {
        uint64_t available;
        bool refused;
        const char* budget;
    } cases[] = {
        {2 * kGiB, true, "more than the 1024 MB"},
        {24 * kGiB, false, ""},
        {0, true, "more than the 1024 MB"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.available);
        const AvailableMemoryStandIn available(c.available);
        CQivImagerDoc doc;
        EXPECT_FALSE(doc.OnOpenDocument(photo));  // its few bytes hold no picture either way
        const bool refusedForSize = doc.OpenFailure().find("12000 x 9000 pixels. Editing it would need about 1030 MB") !=
                                    std::string::npos;
        EXPECT_EQ(refusedForSize, c.refused) << doc.OpenFailure();
        EXPECT_NE(doc.OpenFailure().find(c.budget), std::string::npos) << doc.OpenFailure();
    }

    // Beyond the most pixels any picture may have, memory to spare changes nothing, and the
    // message says so.
    const AvailableMemoryStandIn plenty(256 * kGiB);
    CQivImagerDoc doc;
    EXPECT_FALSE(doc.OnOpenDocument(JpegDeclaring(photo, 65500, 2100)));
    EXPECT_NE(doc.OpenFailure().find("65500 x 2100 pixels, more than the 134 million pixels the "
                                     "editor can hold"),
              std::string::npos)
        << doc.OpenFailure();
}

// Decodes the picture of `layout` at exactly as many pixels as the budget admits, measuring the
// peak: what the process held resident beyond what it held before.
void ExpectDecodedWithinTheBudget(const ColourLayout& layout) {
    SCOPED_TRACE(layout.name);
    constexpr uint64_t kBudget = 80 * 1024 * 1024;     // half of what is available
    constexpr uint32_t kWidth = 4096, kHeight = 2048;  // the budget's pixels, 10 bytes each
    static_assert(uint64_t{kWidth} * kHeight * 10 == kBudget);
    const AvailableMemoryStandIn available(2 * kBudget);
    const std::string path = testenv::MakeTempFolder("atthelimit") + "/scan.tif";
    ASSERT_TRUE(WriteColourTiff(path, kWidth, kHeight, layout));
    edtest::ResidentPeak peak;
    if (!peak.Reset()) {
        GTEST_SKIP() << "this kernel does not let a process reset its resident high-water mark";
    }
    std::string reason;
    std::unique_ptr<CRaster> image = LoadPictureForEditing(path, kImageUnknown, reason);
    const uint64_t held = peak.PeakAboveBase();
    std::filesystem::remove(path);
    ASSERT_TRUE(image) << reason;
    EXPECT_LE(held, kBudget) << held / (1024 * 1024) << " MiB at the peak";
    ASSERT_EQ(image->Width(), int32_t(kWidth));
    ASSERT_EQ(image->Height(), int32_t(kHeight));
    EXPECT_EQ(image->HasAlpha(), layout.samples == 4);
    for (const auto& [x, y] : {std::pair{0u, 0u}, {4095u, 0u}, {1234u, 777u}, {4095u, 2047u}}) {
        const RGBQUAD p = image->ReadPixel(int32_t(x), int32_t(y));
        const RGBQUAD expected = ExpectedColour(layout, x, y);
        EXPECT_EQ(p.rgbRed, expected.rgbRed) << x << "," << y;
        EXPECT_EQ(p.rgbGreen, expected.rgbGreen) << x << "," << y;
        EXPECT_EQ(p.rgbBlue, expected.rgbBlue) << x << "," << y;
        if (layout.samples == 4) {
            // A fourth RGB sample is alpha whether it is declared so or not; CMYK has none.
            const bool alpha = layout.photometric == PHOTOMETRIC_RGB;
            EXPECT_EQ(image->AlphaAt(int32_t(x), int32_t(y)), alpha ? ColourSample(x, y, 3) : 255)
                << x << "," << y;
        }
    }
}

// A colour TIFF at the limit is decoded within the budget: strips holding the whole picture
// are read a row at a time, never whole beside a second full-size copy of the picture, nor
// beside a copy of the whole file.
TEST(PictureBudget, AOneStripColourTiffAtTheLimitIsDecodedWithinTheBudget) {
    RegisterImagerStrings();
    const ColourLayout cases[] = {
        {"RGBA, uncompressed"},
        {"RGBA, Deflate", 4, 8, COMPRESSION_ADOBE_DEFLATE},
        {"RGBA without its alpha declared, Deflate", 4, 8, COMPRESSION_ADOBE_DEFLATE, PHOTOMETRIC_RGB,
         PLANARCONFIG_CONTIG, false},
        {"RGB, LZW", 3, 8, COMPRESSION_LZW},
        {"16-bit RGB, Deflate", 3, 16, COMPRESSION_ADOBE_DEFLATE},
        {"CMYK, Deflate", 4, 8, COMPRESSION_ADOBE_DEFLATE, PHOTOMETRIC_SEPARATED},
    };
    for (const auto& c : cases)
        ExpectDecodedWithinTheBudget(c);
}

// The same for 16-bit RGBA, whose stored strip is twice the picture: whatever its codec, with
// its planes apart (a plane at a time) or in tiles (a tile at a time).
TEST(PictureBudget, ASixteenBitRgbaTiffAtTheLimitIsDecodedWithinTheBudgetInEveryLayout) {
    RegisterImagerStrings();
    const ColourLayout cases[] = {
        {"16-bit RGBA, uncompressed", 4, 16},
        {"16-bit RGBA, Deflate", 4, 16, COMPRESSION_ADOBE_DEFLATE},
        {"16-bit RGBA, LZW", 4, 16, COMPRESSION_LZW},
        {"16-bit RGBA, PackBits", 4, 16, COMPRESSION_PACKBITS},
        {"16-bit RGBA, planes apart, Deflate", 4, 16, COMPRESSION_ADOBE_DEFLATE, PHOTOMETRIC_RGB,
         PLANARCONFIG_SEPARATE},
        {"16-bit RGBA in 256-pixel tiles", 4, 16, COMPRESSION_NONE, PHOTOMETRIC_RGB, PLANARCONFIG_CONTIG,
         true, 256},
    };
    for (const auto& c : cases)
        ExpectDecodedWithinTheBudget(c);
}

}  // namespace

namespace {

// A small tiled picture followed by 600 MB of other bytes (a hole: the sandbox's disk holds
// none of them) is read through its own tiles: neither the editor nor the open dialog's preview
// takes the file into memory whole.
TEST(PictureBudget, ASmallTiledTiffInALargeFileTakesOnlyItsTiles) {
    RegisterImagerStrings();
    const AvailableMemoryStandIn available(2 * kGiB);
    const std::string path = testenv::MakeTempFolder("trailing") + "/small.tif";
    const ColourLayout layout{"16-bit RGBA in 16-pixel tiles", 4, 16, COMPRESSION_NONE, PHOTOMETRIC_RGB,
                              PLANARCONFIG_CONTIG, true, 16};
    ASSERT_TRUE(WriteColourTiff(path, 64, 64, layout));
    std::error_code error;
    std::filesystem::resize_file(path, std::filesystem::file_size(path) + (uint64_t{600} << 20), error);
    ASSERT_FALSE(error) << error.message();
    constexpr uint64_t kAllowed = uint64_t{50} << 20;
    edtest::ResidentPeak peak;
    if (!peak.Reset()) {
        GTEST_SKIP() << "this kernel does not let a process reset its resident high-water mark";
    }
    std::string reason;
    std::unique_ptr<CRaster> image = LoadPictureForEditing(path, kImageUnknown, reason);
    EXPECT_LE(peak.PeakAboveBase(), kAllowed) << peak.PeakAboveBase() / (1024 * 1024) << " MiB at the peak";
    ASSERT_TRUE(image) << reason;
    const RGBQUAD p = image->ReadPixel(37, 50);
    EXPECT_EQ(p.rgbRed, ColourSample(37, 50, 0));
    EXPECT_EQ(p.rgbBlue, ColourSample(37, 50, 2));
    EXPECT_EQ(image->AlphaAt(37, 50), ColourSample(37, 50, 3));
    image.reset();

    ASSERT_TRUE(peak.Reset());
    EXPECT_FALSE(DecodePreview(path, QSize(180, 180)).isNull());
    EXPECT_LE(peak.PeakAboveBase(), kAllowed) << peak.PeakAboveBase() / (1024 * 1024) << " MiB at the peak";
    std::filesystem::remove(path);
}

}  // namespace

namespace {

// The library decodes a tile only whole: a picture stored as one tile would hold the tile, its
// stored bytes and its colours beside the picture. Where that is more than the budget the
// picture is refused with what it would need, before any of it is read; the same picture in
// small tiles opens.
TEST(PictureBudget, ALayoutThatWouldHoldTooMuchIsRefusedBeforeItsPixelsAreRead) {
    RegisterImagerStrings();
    const AvailableMemoryStandIn available(32 * 1024 * 1024);  // a budget of 16 MB
    const std::string folder = testenv::MakeTempFolder("onetile");
    ColourLayout layout{"16-bit RGBA in one tile", 4, 16, COMPRESSION_NONE, PHOTOMETRIC_RGB,
                        PLANARCONFIG_CONTIG, true, 1024};
    const std::string whole = folder + "/whole.tif", small = folder + "/small.tif";
    ASSERT_TRUE(WriteColourTiff(whole, 1024, 1024, layout));
    layout.tileSide = 64;
    ASSERT_TRUE(WriteColourTiff(small, 1024, 1024, layout));

    edtest::ResidentPeak peak;
    const bool measured = peak.Reset();
    std::string reason;
    EXPECT_FALSE(LoadPictureForEditing(whole, kImageUnknown, reason));
    if (measured) {
        EXPECT_LT(peak.PeakAboveBase(), uint64_t{4} << 20) << peak.PeakAboveBase() / 1024 << " KiB at the peak";
    }
    EXPECT_NE(reason.find("1024 x 1024 pixels. Editing it would need about"), std::string::npos) << reason;
    EXPECT_NE(reason.find("more than the 16 MB"), std::string::npos) << reason;
    CQivImagerDoc doc;
    EXPECT_FALSE(doc.OnOpenDocument(whole));
    EXPECT_NE(doc.OpenFailure().find(reason), std::string::npos) << doc.OpenFailure();
    EXPECT_TRUE(DecodePreview(whole, QSize(180, 180)).isNull());

    reason.clear();
    EXPECT_TRUE(LoadPictureForEditing(small, kImageUnknown, reason)) << reason;
}

}  // namespace

namespace {

// A grey TIFF page of `width` x `height` pixels, as the library writes it.
bool WriteGreyTiff(const std::string& path, uint32_t width, uint32_t height) {
    TIFF* tiff = TIFFOpen(path.c_str(), "w");
    if (!tiff)
        return false;
    TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, width);
    TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, height);
    TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, 1);
    TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISBLACK);
    TIFFSetField(tiff, TIFFTAG_COMPRESSION, COMPRESSION_LZW);
    TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, TIFFDefaultStripSize(tiff, 0));
    const std::vector<uint8_t> line(width, 0x80);
    bool written = true;
    for (uint32_t y = 0; y < height && written; ++y)
        written = TIFFWriteScanline(tiff, const_cast<uint8_t*>(line.data()), y, 0) >= 0;
    TIFFClose(tiff);
    return written;
}

// A picture longer or wider than the 65,535 pixels a side the editor holds is refused with its
// size, however few pixels it has, by the editor, Mix and the open dialog's preview alike: a
// sound file is never called unreadable or damaged. A JPEG holds at most 65,500 pixels a side
// for the decoder, and one beyond is told so in the same words. One pixel less than a side may
// be opens.
TEST(PictureBudget, APictureLongerThanASideMayBeIsRefusedWithItsSize) {
    RegisterImagerStrings();
    const AvailableMemoryStandIn available(2 * kGiB);
    const std::string folder = testenv::MakeTempFolder("sides");
    const std::string column = folder + "/column.tif", row = folder + "/row.tif", bmp = folder + "/column.bmp";
    ASSERT_TRUE(WriteGreyTiff(column, 1, 70000));
    ASSERT_TRUE(WriteGreyTiff(row, 70000, 1));
    ASSERT_TRUE(WriteGreyTiff(folder + "/just.tif", 65536, 1));
    ASSERT_TRUE(testenv::WriteFile(bmp, WithFileHeader(InfoHeader(1, 70000) + std::string(1024, '\0'))));
    ASSERT_TRUE(testenv::WriteFile(folder + "/just.bmp", WithFileHeader(InfoHeader(1, 65536) + std::string(1024, '\0'))));
    const struct {
        std::string path;
        const char* declared;
        const char* side;
    } cases[] = {{column, "1 x 70,000", "65,535"},
                 {row, "70,000 x 1", "65,535"},
                 {bmp, "1 x 70,000", "65,535"},
                 {folder + "/just.tif", "65,536 x 1", "65,535"},
                 {folder + "/just.bmp", "1 x 65,536", "65,535"},
                 {JpegDeclaring(folder + "/square.jpg", 65535, 65535), "65,535 x 65,535", "65,500"},
                 {JpegDeclaring(folder + "/row.jpg", 65501, 1), "65,501 x 1", "65,500"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        const std::string said = "The picture is " + std::string(c.declared) + " pixels, more than the " + c.side +
                                 " pixels on a side the editor can hold.";
        CQivImagerDoc doc;
        EXPECT_FALSE(doc.OnOpenDocument(c.path));
        EXPECT_NE(doc.OpenFailure().find(said), std::string::npos) << doc.OpenFailure();
        EXPECT_EQ(doc.OpenFailure().find("damaged"), std::string::npos) << doc.OpenFailure();
        std::string reason;
        EXPECT_FALSE(LoadPictureForEditing(c.path, kImageUnknown, reason));
        EXPECT_EQ(reason, said);
        EXPECT_TRUE(DecodePreview(c.path, QSize(180, 180), reason).isNull());
        EXPECT_EQ(reason, said);
    }
    EXPECT_EQ(RefusalOfSize(1, 70000), "The picture is 1 x 70,000 pixels, more than the 65,535 pixels on a side the "
                                        "editor can hold.");
    EXPECT_EQ(RefusalOfSize(1, 65535), "");
    ASSERT_TRUE(WriteGreyTiff(folder + "/longest.tif", 1, 65535));
    CQivImagerDoc longest;
    EXPECT_TRUE(longest.OnOpenDocument(folder + "/longest.tif")) << longest.OpenFailure();
}

// A sound TIFF page of a kind the editor cannot draw is refused as such, with the decoder's
// reason beside, never as a damaged file; a damaged one is still called damaged.
TEST(PictureBudget, APageOfAKindTheEditorCannotDrawIsNotCalledDamaged) {
    RegisterImagerStrings();
    const AvailableMemoryStandIn available(2 * kGiB);
    const std::string folder = testenv::MakeTempFolder("kinds");
    const auto write = [&](const std::string& name, uint16_t photometric, uint16_t samples, uint16_t bits,
                           uint16_t planar, uint16_t format = SAMPLEFORMAT_UINT) {
        const std::string path = folder + "/" + name;
        TIFF* tiff = TIFFOpen(path.c_str(), "w");
        EXPECT_NE(tiff, nullptr);
        TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, 8u);
        TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, 4u);
        TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, samples);
        TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, bits);
        TIFFSetField(tiff, TIFFTAG_SAMPLEFORMAT, format);
        TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, photometric);
        TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, planar);
        if (photometric == PHOTOMETRIC_SEPARATED)
            TIFFSetField(tiff, TIFFTAG_INKSET, INKSET_CMYK);
        TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, 4u);
        const std::vector<uint8_t> line(static_cast<size_t>(TIFFScanlineSize(tiff)), 0x40);
        for (uint16_t plane = 0; plane < (planar == PLANARCONFIG_SEPARATE ? samples : 1); ++plane)
            for (uint32_t y = 0; y < 4; ++y)
                EXPECT_GE(TIFFWriteScanline(tiff, const_cast<uint8_t*>(line.data()), y, plane), 0);
        TIFFClose(tiff);
        return path;
    };
    const struct {
        std::string path;
        const char* detail;
    } cases[] = {
        {write("float.tif", PHOTOMETRIC_MINISBLACK, 1, 32, PLANARCONFIG_CONTIG, SAMPLEFORMAT_IEEEFP),
         "TIFF pages of 32 bits a sample are not supported"},
        {write("lab-planes.tif", PHOTOMETRIC_CIELAB, 3, 8, PLANARCONFIG_SEPARATE),
         "TIFF pages of this kind with their samples stored apart are not supported"},
        {write("rgb-4-bit-planes.tif", PHOTOMETRIC_RGB, 3, 4, PLANARCONFIG_SEPARATE),
         "TIFF pages of this kind with their samples stored apart are not supported"},
        {write("cmyk-16-bit.tif", PHOTOMETRIC_SEPARATED, 4, 16, PLANARCONFIG_CONTIG),
         "TIFF pages of this kind are not supported"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        CQivImagerDoc doc;
        EXPECT_FALSE(doc.OnOpenDocument(c.path));
        EXPECT_EQ(doc.OpenFailure().rfind(ImagerString(IDS_UNDRAWABLE_PICTURE) + "\n(" + c.detail, 0), 0u)
            << doc.OpenFailure();
        EXPECT_EQ(doc.OpenFailure().find("damaged"), std::string::npos) << doc.OpenFailure();
        EXPECT_EQ(doc.OpenFailure().find("Corrupted"), std::string::npos) << doc.OpenFailure();
        std::string reason;
        EXPECT_TRUE(DecodePreview(c.path, QSize(180, 180), reason).isNull());
        EXPECT_EQ(reason, doc.OpenFailure());
    }
    // The same kind of page cut short is damaged.
    const std::string cut = folder + "/cut.tif";
    const std::string whole = testenv::ReadFile(write("grey.tif", PHOTOMETRIC_MINISBLACK, 1, 8, PLANARCONFIG_CONTIG));
    ASSERT_TRUE(testenv::WriteFile(cut, whole.substr(0, 20)));
    CQivImagerDoc doc;
    EXPECT_FALSE(doc.OnOpenDocument(cut));
    EXPECT_EQ(doc.OpenFailure().rfind(ImagerString(IDS_NOT_READABLE_PICTURE), 0), 0u) << doc.OpenFailure();
}

}  // namespace
