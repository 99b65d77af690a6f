#include "core/files/MessageSink.h"
#include "core/image/DibHelpers.h"
#include "core/image/ExifReader.h"
#include "core/image/JpegFile.h"
#include "core/image/PictureConversion.h"
#include "tests/common/TestEnvironment.h"
#include "tests/core/JpegFixtures.h"

#include <gtest/gtest.h>

#include <QFile>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <functional>
#include <map>
#include <vector>

namespace {

// Stored 32 × 48 (whole 16 × 16 blocks, so lossless turns are exact).
constexpr int kStoredWidth = 32;
constexpr int kStoredHeight = 48;

enum Corner { TL, TR, BL, BR };
enum Colour { Red, Green, Blue, White };

// Where the stored picture's top-left (red), top-right (green) and bottom-left (blue) corners
// are seen, by the tag's own words ("row 0 is the visual right side, column 0 the top", ...).
const std::map<int, std::array<Corner, 3>> kShownCorners = {
    {1, {TL, TR, BL}}, {2, {TR, TL, BR}}, {3, {BR, BL, TR}}, {4, {BL, BR, TL}},
    {5, {TL, BL, TR}}, {6, {TR, BR, TL}}, {7, {BR, TR, BL}}, {8, {BL, TL, BR}},
};

std::string PhotoWithExif(const std::string& path, const std::string& exif) {
    jpegfixture::Options o;
    o.width = kStoredWidth;
    o.height = kStoredHeight;
    o.quality = 100;
    o.pattern = [](int x, int y, uint8_t rgb[3]) { jpegfixture::QuadrantAt(x, y, kStoredWidth, kStoredHeight, rgb); };
    o.segments.push_back({0xE1, exif});
    testenv::WriteFile(path, jpegfixture::MakeJpeg(o));
    return path;
}

std::string TaggedPhoto(const std::string& folder, int orientation, bool bigEndian = false) {
    return PhotoWithExif(folder + "/o" + std::to_string(orientation) + ".jpg",
                         jpegfixture::ExifWithOrientation(orientation, bigEndian));
}

// A decoded picture and how to read its pixel (x, y) as red, green, blue.
struct UprightPicture {
    UINT width = 0, height = 0;
    std::function<void(UINT x, UINT y, uint8_t rgb[3])> at;
};

Colour Nearest(const uint8_t rgb[3]) {
    if (rgb[0] > 160 && rgb[1] > 160 && rgb[2] > 160) return White;
    if (rgb[0] > 160) return Red;
    return rgb[1] > rgb[2] ? Green : Blue;
}

Colour ColourAt(const UprightPicture& d, Corner corner) {
    uint8_t rgb[3];
    d.at(corner == TR || corner == BR ? d.width - 1 : 0, corner == BL || corner == BR ? d.height - 1 : 0, rgb);
    return Nearest(rgb);
}

UprightPicture TopDownRgb(RgbBuffer& keep, RgbBuffer rgb, UINT w, UINT h) {
    keep = std::move(rgb);
    const uint8_t* p = keep.get();
    if (!p) return {};
    return {w, h, [p, w](UINT x, UINT y, uint8_t out[3]) {
                const uint8_t* q = p + (uint64_t{y} * w + x) * 3;
                out[0] = q[0], out[1] = q[1], out[2] = q[2];
            }};
}

UprightPicture BottomUpBgr(const uint8_t* p, UINT w, UINT h, UINT rowLength) {
    if (!p) return {};
    return {w, h, [p, h, rowLength](UINT x, UINT y, uint8_t out[3]) {
                const uint8_t* q = p + uint64_t{h - 1 - y} * rowLength + x * 3;
                out[0] = q[2], out[1] = q[1], out[2] = q[0];
            }};
}

// Every reader the views, outputs and players decode photos through, with the size it asks.
struct DisplayReader {
    const char* name;
    bool reduced;
    std::function<UprightPicture(const std::string& path, RgbBuffer& keep, PackedDib& keepDib)> read;
};

const DisplayReader kDisplayReaders[] = {
    {"whole", false,
     [](const std::string& path, RgbBuffer& keep, PackedDib&) {
         CSilentSink sink;
         UINT w = 0, h = 0;
         RgbBuffer rgb = ReadJpegToRgb(path, w, h, sink);
         return TopDownRgb(keep, std::move(rgb), w, h);
     }},
    {"scaled", true,
     [](const std::string& path, RgbBuffer& keep, PackedDib&) {
         CSilentSink sink;
         UINT w = 0, h = 0;
         RgbBuffer rgb = ReadJpegToRgbScaled(path, w, h, 12, 8, sink);
         return TopDownRgb(keep, std::move(rgb), w, h);
     }},
    {"covering", true,
     [](const std::string& path, RgbBuffer& keep, PackedDib&) {
         CSilentSink sink;
         UINT w = 0, h = 0;
         RgbBuffer rgb = ReadJpegToRgbCovering(path, w, h, 12, 8, sink);
         return TopDownRgb(keep, std::move(rgb), w, h);
     }},
    {"thumbnail", true,
     [](const std::string& path, RgbBuffer& keep, PackedDib&) {
         CSilentSink sink;
         UINT w = 0, h = 0;
         keep = ReadJpegThumbnailRgb(path, w, h, 12, 8, sink);
         return BottomUpBgr(keep.get(), w, h, AlignedRowLength(w));
     }},
    {"bytes", true,
     [](const std::string& path, RgbBuffer& keep, PackedDib&) {
         CSilentSink sink;
         UINT w = 0, h = 0;
         const std::string bytes = testenv::ReadFile(path);
         RgbBuffer rgb = ReadJpegBytesToRgbScaled(bytes, w, h, 12, 8, sink);
         return TopDownRgb(keep, std::move(rgb), w, h);
     }},
    {"dib", false,
     [](const std::string& path, RgbBuffer&, PackedDib& dib) {
         CSilentSink sink;
         dib = ReadJpegToDib(path, sink);
         if (!dib)
             return UprightPicture{};
         return BottomUpBgr(GetDibBits(dib), static_cast<UINT>(GetDibWidth(dib)),
                            static_cast<UINT>(GetDibHeight(dib)), GetDibRowLength(dib));
     }},
};

// Each orientation through each reader the photo is shown by: the picture comes out upright,
// as the editor shows it, at the size asked of the upright picture.
TEST(PhotoOrientation, EveryReaderShowsThePhotoUpright) {
    const std::string folder = testenv::MakeTempFolder("orientation");
    for (const auto& [orientation, corners] : kShownCorners) {
        const std::string path = TaggedPhoto(folder, orientation, orientation % 2 == 0);
        const bool turned = orientation >= 5;
        CSilentSink sink;
        UINT w = 0, h = 0;
        ASSERT_TRUE(ReadJpegSize(path, w, h, sink));
        EXPECT_EQ(w, UINT(turned ? kStoredHeight : kStoredWidth)) << orientation;
        for (const DisplayReader& reader : kDisplayReaders) {
            SCOPED_TRACE(std::string(reader.name) + " orientation " + std::to_string(orientation));
            RgbBuffer keep;
            PackedDib keepDib;
            const UprightPicture d = reader.read(path, keep, keepDib);
            ASSERT_TRUE(d.at);
            // The box 12 × 8 is wide: a turned picture is reduced by its stored height.
            const UINT uprightWidth = turned ? kStoredHeight : kStoredWidth;
            const UINT uprightHeight = turned ? kStoredWidth : kStoredHeight;
            if (reader.reduced) {
                EXPECT_LT(d.width, uprightWidth);
                EXPECT_EQ(d.width * uprightHeight, d.height * uprightWidth);
            } else {
                EXPECT_EQ(d.width, uprightWidth);
                EXPECT_EQ(d.height, uprightHeight);
            }
            EXPECT_EQ(ColourAt(d, corners[0]), Red);
            EXPECT_EQ(ColourAt(d, corners[1]), Green);
            EXPECT_EQ(ColourAt(d, corners[2]), Blue);
        }
    }
}

// A tag the suite's reader refuses, or a value outside 1-8, shows the stored picture.
TEST(PhotoOrientation, UnreadableOrUnknownTagsShowThePictureAsStored) {
    const std::string folder = testenv::MakeTempFolder("orientation");
    for (const std::string& exif : {jpegfixture::ExifWithOrientation(9), jpegfixture::ExifWithOrientation(0),
                                    std::string("Exif\0\0XX*\0", 10)}) {
        jpegfixture::Options o;
        o.width = kStoredWidth;
        o.height = kStoredHeight;
        o.pattern = [](int x, int y, uint8_t rgb[3]) { jpegfixture::QuadrantAt(x, y, kStoredWidth, kStoredHeight, rgb); };
        o.segments.push_back({0xE1, exif});
        const std::string path = folder + "/odd.jpg";
        testenv::WriteFile(path, jpegfixture::MakeJpeg(o));
        RgbBuffer keep;
        PackedDib dib;
        const UprightPicture d = kDisplayReaders[0].read(path, keep, dib);
        ASSERT_TRUE(d.at);
        EXPECT_EQ(d.width, UINT(kStoredWidth));
        EXPECT_EQ(ColourAt(d, TL), Red);
        EXPECT_EQ(ColourAt(d, BR), White);
    }
}

int StoredOrientation(const std::string& path) {
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::ReadOnly)) return -1;
    ExifSummary summary;
    CExifReader reader(&summary);
    reader.DecodeFile(file);
    return summary.orientation;
}

Corner TurnedClockwise(Corner c) {
    switch (c) {
    case TL: return TR;
    case TR: return BR;
    case BR: return BL;
    default: return TL;
    }
}

// Rotate turns the picture as the user saw it: the stored orientation and the user's quarter
// turn together, and the copy says orientation 1, so any viewer shows what the user saw.
TEST(PhotoOrientation, RotateTurnsThePictureAsShownAndWritesOrientationOne) {
    const std::string folder = testenv::MakeTempFolder("orientation");
    for (const auto& [orientation, corners] : kShownCorners) {
        SCOPED_TRACE(orientation);
        const std::string path = TaggedPhoto(folder, orientation, orientation % 2 == 1);
        const std::string turned = folder + "/turned.jpg";
        ASSERT_EQ(RotateJpegLossless(path, 90, turned), TRUE);
        EXPECT_EQ(StoredOrientation(turned), 1);
        RgbBuffer keep;
        PackedDib dib;
        const UprightPicture d = kDisplayReaders[0].read(turned, keep, dib);
        ASSERT_TRUE(d.at);
        EXPECT_EQ(d.width, UINT(orientation >= 5 ? kStoredWidth : kStoredHeight));
        EXPECT_EQ(ColourAt(d, TurnedClockwise(corners[0])), Red);
        EXPECT_EQ(ColourAt(d, TurnedClockwise(corners[1])), Green);
        EXPECT_EQ(ColourAt(d, TurnedClockwise(corners[2])), Blue);
    }
}

// The orientation tags a file carries, little-endian, wherever they stand.
std::vector<int> OrientationTagsIn(const std::string& bytes) {
    const std::string tag("\x12\x01\x03\0\x01\0\0\0", 8);
    std::vector<int> values;
    for (size_t at = bytes.find(tag); at != std::string::npos; at = bytes.find(tag, at + 1))
        values.push_back(static_cast<uint8_t>(bytes[at + 8]) | static_cast<uint8_t>(bytes[at + 9])
                                                                   << 8);
    return values;
}

// The EXIF standard places the orientation in the first directory; some tools write it into the
// Exif or Interop sub-directory as well or only. Every reader (the list's size, the views, the
// players, the thumbnail, the EXIF dialog) and Rotate take it from one place, the first
// directory, and Rotate leaves no tag anywhere that would turn its upright picture again.
TEST(PhotoOrientation, EveryReaderAndRotateTakeTheTagFromTheFirstDirectoryOnly) {
    const std::string folder = testenv::MakeTempFolder("orientation");
    const struct {
        const char* name;
        int first, exif, interop;
        int shown;  // the orientation the photo is shown by
    } placements[] = {
        {"first directory", 6, 0, 0, 6},
        {"Exif sub-directory only", 0, 6, 0, 1},
        {"Interop sub-directory only", 0, 0, 8, 1},
        {"first and Exif, differing", 3, 6, 0, 3},
        {"all three, differing", 8, 6, 3, 8},
    };
    for (const auto& p : placements) {
        SCOPED_TRACE(p.name);
        const std::string path = PhotoWithExif(
            folder + "/placed.jpg", jpegfixture::ExifWithOrientationIn(p.first, p.exif, p.interop));
        const std::array<Corner, 3> corners = kShownCorners.at(p.shown);
        CSilentSink sink;
        UINT w = 0, h = 0;
        ASSERT_TRUE(ReadJpegSize(path, w, h, sink));
        EXPECT_EQ(w, UINT(p.shown >= 5 ? kStoredHeight : kStoredWidth));
        EXPECT_EQ(std::max(StoredOrientation(path), 1), p.shown);
        for (const DisplayReader& reader : kDisplayReaders) {
            SCOPED_TRACE(reader.name);
            RgbBuffer keep;
            PackedDib keepDib;
            const UprightPicture d = reader.read(path, keep, keepDib);
            ASSERT_TRUE(d.at);
            EXPECT_EQ(ColourAt(d, corners[0]), Red);
            EXPECT_EQ(ColourAt(d, corners[1]), Green);
            EXPECT_EQ(ColourAt(d, corners[2]), Blue);
        }
        // Turned once from what the user saw, and shown so by every reader.
        const std::string turned = folder + "/turned.jpg";
        ASSERT_EQ(RotateJpegLossless(path, 90, turned), TRUE);
        for (int value : OrientationTagsIn(testenv::ReadFile(turned))) EXPECT_EQ(value, 1);
        for (const DisplayReader& reader : kDisplayReaders) {
            SCOPED_TRACE(std::string("turned, ") + reader.name);
            RgbBuffer keep;
            PackedDib keepDib;
            const UprightPicture d = reader.read(turned, keep, keepDib);
            ASSERT_TRUE(d.at);
            EXPECT_EQ(ColourAt(d, TurnedClockwise(corners[0])), Red);
            EXPECT_EQ(ColourAt(d, TurnedClockwise(corners[1])), Green);
            EXPECT_EQ(ColourAt(d, TurnedClockwise(corners[2])), Blue);
        }
    }
}

}  // namespace
