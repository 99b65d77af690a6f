#include "core/files/MessageSink.h"
#include "core/image/DibHelpers.h"
#include "core/image/JpegFile.h"
#include "core/image/PageImages.h"
#include "core/image/PictureConversion.h"
#include "core/image/Thumbnails.h"
#include "core/image/TiffFile.h"
#include "tests/common/HandWrittenTiff.h"
#include "tests/common/TestEnvironment.h"
#include "tests/core/JpegFixtures.h"
#include "tests/core/TiffFixtures.h"

#include <gtest/gtest.h>

#include <QImage>

#include <cstring>
#include <functional>

namespace {

// A 6000 × 4000 picture takes 72 MB whole as RGB and 96 MB as a TIFF raster; shown in a box a
// fraction of that, a path that decodes only as large as it shows stays far below.
constexpr int kWidth = 6000;
constexpr int kHeight = 4000;
constexpr int kShownMiB = 40;

// Left half red, right half blue: a reduction that mixes up rows or columns shows.
void Halves(int width, unsigned char* row) {
    for (int x = 0; x < width; ++x) {
        row[x * 3] = x < width / 2 ? 255 : 0;
        row[x * 3 + 1] = 0;
        row[x * 3 + 2] = x < width / 2 ? 0 : 255;
    }
}

struct LargePictures {
    std::string jpeg, stripTiff, tiledTiff;
};

// Made in each test's own sandbox.
LargePictures MakeLarge() {
    return [] {
        LargePictures p;
        const std::string folder = testenv::MakeTempFolder("large");
        jpegfixture::Options o;
        o.width = kWidth;
        o.height = kHeight;
        o.quality = 80;
        o.pattern = [](int x, int, uint8_t rgb[3]) {
            rgb[0] = x < kWidth / 2 ? 255 : 0, rgb[1] = 0, rgb[2] = x < kWidth / 2 ? 0 : 255;
        };
        p.jpeg = folder + "/large.jpg";
        testenv::WriteFile(p.jpeg, jpegfixture::MakeJpeg(o));
        const auto fill = [](int, unsigned char* row) { Halves(kWidth, row); };
        // One strip for the whole picture: only a reader that reduces line by line stays small.
        p.stripTiff = folder + "/strip.tif";
        tifffixture::WriteDeflatedRgbTiff(p.stripTiff, kWidth, kHeight, kHeight, false, fill);
        p.tiledTiff = folder + "/tiled.tif";
        tifffixture::WriteDeflatedRgbTiff(p.tiledTiff, kWidth, kHeight, 0, true, fill);
        return p;
    }();
}

// The DIB's size and whether its left is red and its right blue.
bool ShowsHalves(const PackedDib& dib, UINT minWidth, UINT minHeight) {
    if (!dib) return false;
    const QImage image = DibToImage(dib);
    const QRgb left = image.pixel(0, image.height() / 2), right = image.pixel(image.width() - 1, image.height() / 2);
    return UINT(image.width()) >= minWidth && UINT(image.height()) >= minHeight && image.width() < kWidth &&
           qRed(left) > 200 && qBlue(left) < 50 && qBlue(right) > 200 && qRed(right) < 50;
}

// `show` is the whole path, `decode` its decoding alone: painting uses Qt's worker threads,
// which a forked child to measure in does not have.
struct DisplayPath {
    const char* name;
    std::string LargePictures::*picture;
    std::function<bool(const std::string& path)> show;
    std::function<void(const std::string& path)> decode;
};

bool Thumbnail(const std::string& path, bool tiff) {
    CSilentSink sink;
    QImage thumbnail;
    const BOOL made = tiff ? MakeTiffThumbnail(path, 160, 120, thumbnail) : MakeJpegThumbnail(path, 160, 120, thumbnail, sink);
    return made && !thumbnail.isNull() && qRed(thumbnail.pixel(30, 60)) > 200 && qBlue(thumbnail.pixel(130, 60)) > 200;
}

// The decoding a path does for a box, without the conversions after it.
void DecodeForBox(const std::string& path, bool tiff, UINT boxWidth, UINT boxHeight, bool thumbnail) {
    CSilentSink sink;
    if (tiff) {
        TiffRaster raster;
        ReadTiffRasterForBox(path, raster, boxWidth, boxHeight);
    } else if (thumbnail) {
        UINT w = 0, h = 0;
        ReadJpegThumbnailRgb(path, w, h, boxWidth, boxHeight, sink);
    } else {
        ReadJpegToDibCovering(path, boxWidth, boxHeight, sink);
    }
}

void ThumbnailDecode(const std::string& path, bool tiff) { DecodeForBox(path, tiff, 160, 120, true); }

bool ForScreen(const std::string& path) {
    CSilentSink sink;
    return ShowsHalves(ReadPictureToDibForBox(path, 1024, 768, sink), 1024, 768);
}

bool ForPage(const std::string& path) {
    CSilentSink sink;
    return ShowsHalves(ReadJpegToDibCovering(path, 728, 546, sink), 728, 546);
}

const auto kJpegThumbnail = [](const std::string& p) { return Thumbnail(p, false); };
const auto kJpegThumbnailDecode = [](const std::string& p) { ThumbnailDecode(p, false); };
const auto kTiffThumbnail = [](const std::string& p) { return Thumbnail(p, true); };
const auto kTiffThumbnailDecode = [](const std::string& p) { ThumbnailDecode(p, true); };
const auto kJpegForScreen = [](const std::string& p) { DecodeForBox(p, false, 1024, 768, false); };
const auto kTiffForScreen = [](const std::string& p) { DecodeForBox(p, true, 1024, 768, false); };
const auto kForPage = [](const std::string& p) { DecodeForBox(p, false, 728, 546, false); };

const DisplayPath kPaths[] = {
    {"jpeg thumbnail and preview", &LargePictures::jpeg, kJpegThumbnail, kJpegThumbnailDecode},
    {"jpeg for a screen", &LargePictures::jpeg, ForScreen, kJpegForScreen},
    {"jpeg for a page image", &LargePictures::jpeg, ForPage, kForPage},
    {"tiff thumbnail, one strip", &LargePictures::stripTiff, kTiffThumbnail, kTiffThumbnailDecode},
    {"tiff thumbnail, tiles", &LargePictures::tiledTiff, kTiffThumbnail, kTiffThumbnailDecode},
    {"tiff for a screen, one strip", &LargePictures::stripTiff, ForScreen, kTiffForScreen},
    {"tiff for a screen, tiles", &LargePictures::tiledTiff, ForScreen, kTiffForScreen},
};

// Every way a photo is shown decodes it only as large as it shows it: the picture comes out
// right, and the memory it took is a fraction of the whole picture's.
TEST(BoundedDecode, EveryDisplayPathDecodesOnlyAsLargeAsItShows) {
    const LargePictures large = MakeLarge();
    for (const DisplayPath& path : kPaths) {
        SCOPED_TRACE(path.name);
        const std::string& picture = large.*path.picture;
        EXPECT_TRUE(path.show(picture));
        const int growth = testenv::PeakGrowthMiB([&] { path.decode(picture); });
        EXPECT_GE(growth, 0);
        EXPECT_LT(growth, kShownMiB) << "MiB taken to show it";
    }
}

// A progressive JPEG keeps every coefficient whatever the scale: a file of a few hundred
// kilobytes declaring 8192 × 8192 would take 128 MB for a thumbnail. It is refused at once.
TEST(BoundedDecode, ProgressiveJpegDeclaringFarMoreThanItsFileIsRefused) {
    jpegfixture::Options o;
    o.width = o.height = 8192;
    o.components = 1;
    o.quality = 50;
    o.progressive = true;
    o.pattern = [](int, int, uint8_t rgb[3]) { rgb[0] = rgb[1] = rgb[2] = 128; };
    const std::string bytes = jpegfixture::MakeJpeg(o);
    ASSERT_LT(bytes.size(), 1u << 20);
    const std::string path = testenv::MakeTempFolder("hostile") + "/flat.jpg";
    testenv::WriteFile(path, bytes);
    const int growth = testenv::PeakGrowthMiB([&] { ThumbnailDecode(path, false); });
    EXPECT_GE(growth, 0);
    EXPECT_LT(growth, kShownMiB);
    QImage thumbnail;
    CSilentSink sink;
    EXPECT_EQ(MakeJpegThumbnail(path, 160, 120, thumbnail, sink), FALSE);
    // The same picture at an honest size still shows.
    o.width = o.height = 1024;
    testenv::WriteFile(path, jpegfixture::MakeJpeg(o));
    EXPECT_EQ(MakeJpegThumbnail(path, 160, 120, thumbnail, sink), TRUE);
}

// A picture beyond the largest any photo may be (134 million pixels) is refused before its
// buffer is made, even when the file holds data enough for its size: a grey JPEG declaring
// 65500 x 2100 would take 412 MB whole.
TEST(BoundedDecode, AJpegDeclaringMorePixelsThanAnyPictureMayHaveIsRefused) {
    jpegfixture::Options o;
    o.width = o.height = 16;
    o.components = 1;
    std::string bytes = jpegfixture::MakeJpeg(o);
    const size_t frame = bytes.find("\xFF\xC0");
    ASSERT_NE(frame, std::string::npos);
    const auto put16 = [&bytes](size_t at, int value) {
        bytes[at] = char(value >> 8);
        bytes[at + 1] = char(value & 0xFF);
    };
    put16(frame + 5, 2100);   // height
    put16(frame + 7, 65500);  // width
    bytes.append(size_t{300} << 10, '\0');  // what the declared blocks need at the least
    const std::string path = testenv::MakeTempFolder("hostile") + "/wide.jpg";
    ASSERT_TRUE(testenv::WriteFile(path, bytes));

    CSilentSink sink;
    UINT width = 0, height = 0;
    ASSERT_TRUE(ReadJpegSize(path, width, height, sink));
    ASSERT_GT(uint64_t{width} * height, uint64_t{1} << 27);
    EXPECT_FALSE(ReadJpegToRgb(path, width, height, sink));
    const int growth = testenv::PeakGrowthMiB([&] {
        UINT w = 0, h = 0;
        ReadJpegToRgb(path, w, h, sink);
    });
    EXPECT_GE(growth, 0);
    EXPECT_LT(growth, kShownMiB);
}

// A reduction takes whole blocks of the picture and averages them: the size covers the box.
TEST(BoundedDecode, TiffReductionCoversTheBox) {
    EXPECT_EQ(TiffReductionFor(6000, 4000, 1024, 768), 5u);
    EXPECT_EQ(TiffReductionFor(6000, 4000, 4000, 768), 1u);
    EXPECT_EQ(TiffReductionFor(6000, 4000, 0, 0), 1u);
    TiffRaster raster;
    ASSERT_TRUE(ReadTiffRasterForBox(MakeLarge().stripTiff, raster, 1024, 768));
    EXPECT_EQ(raster.width, 1200u);
    EXPECT_EQ(raster.height, 800u);
    ASSERT_TRUE(raster.pixels);
}

}  // namespace
