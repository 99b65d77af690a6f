/*
 * Tests the JPEG codec through CRaster's save and load and through CJpegImage directly. Helpers
 * save a picture, then patch the bytes: WithDensity rewrites the JFIF density fields, and
 * ExifSegment builds an APP1 block that is spliced in after APP0. LoadJpegBytes writes the patched
 * bytes back and decodes them with CJpegImage, passing on either the picture or the codec's error
 * text. The tests cover round trips, refused palettes, resolution from JFIF and EXIF, damaged
 * input, cancelling, a stamped album page, and saves that fail on a full disk.
 */
#include "editor/image/JpegImage.h"

#include <gtest/gtest.h>

#include "core/files/DiskDrives.h"
#include "core/files/MessageSink.h"
#include "core/files/SystemReason.h"
#include "core/ui/ZelStrings.h"

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "editor/image/ImageStdioFile.h"
#include "platform/Strings.h"
#include "tests/common/FileSizeLimit.h"
#include "tests/common/SmallFileSystem.h"
#include "tests/editor/EditorTestImages.h"

using namespace edtest;

namespace {

// The bytes are read back from disk so that tests can patch them; a failed save prints the
// raster's own error.
std::string SaveJpeg(CRaster& image, const std::string& name) {
    const std::string path = CasePath(name);
    EXPECT_TRUE(image.SaveImageFile(path, kImageJpeg)) << image.LastError();
    return testenv::ReadFile(path);
}

// Decodes through CJpegImage rather than CRaster's loader, so on failure the raster holds the
// codec's exact error text, and on success it takes over the decoded picture.
bool LoadJpegBytes(const std::string& bytes, CRaster& image) {
    const std::string path = CasePath("case.jpg");
    EXPECT_TRUE(testenv::WriteFile(path, bytes));
    CImageStdioFile file(path, "rb");
    CJpegImage codec;
    const bool ok = codec.Decode(file);
    if (ok) {
        image.TakeOver(codec);
    } else {
        image.SetLastError(codec.LastError());
    }
    return ok;
}

// The JFIF APP0 segment written by the library starts at offset 2: its density unit is at 13,
// the densities at 14 and 16 (big-endian).
std::string WithDensity(std::string jpeg, int unit, int x, int y) {
    // Checks that the APP0 identifier sits where the fixed offsets below assume; if another
    // segment came first, the patched bytes would land in the wrong place.
    EXPECT_EQ(jpeg.substr(6, 5), std::string("JFIF\0", 5));
    // In JFIF, unit 0 means aspect ratio only, 1 dots per inch and 2 dots per centimetre; each
    // density is written high byte first.
    jpeg[13] = static_cast<char>(unit);
    jpeg[14] = static_cast<char>(x >> 8);
    jpeg[15] = static_cast<char>(x);
    jpeg[16] = static_cast<char>(y >> 8);
    jpeg[17] = static_cast<char>(y);
    return jpeg;
}

// An APP1 EXIF segment (little-endian) with X and Y resolution and the resolution unit.
std::string ExifSegment(uint32_t xNum, uint32_t yNum, uint16_t unit) {
    // TIFF header: "II" marks little-endian, 42 is the magic number, and 8 is the offset of the
    // first directory.
    std::string tiff = "II";
    Put16(tiff, 42);
    Put32(tiff, 8);
    Put16(tiff, 3);  // entries
    // The rational values follow the header (8), the entry count (2), three 12-byte entries and
    // the 4-byte next-directory link: 8+2+36+4 = 50.
    const uint32_t dataAt = 8 + 2 + 3 * 12 + 4;
    // XResolution (0x011A) and YResolution (0x011B) are RATIONALs (type 5) stored at an offset;
    // ResolutionUnit (0x0128) is a SHORT (type 3) held inline, where 2 means inches and 3
    // centimetres.
    Put16(tiff, 0x011A), Put16(tiff, 5), Put32(tiff, 1), Put32(tiff, dataAt);
    Put16(tiff, 0x011B), Put16(tiff, 5), Put32(tiff, 1), Put32(tiff, dataAt + 8);
    Put16(tiff, 0x0128), Put16(tiff, 3), Put32(tiff, 1), Put32(tiff, unit);
    Put32(tiff, 0);  // no next directory
    // Each resolution is written as the number over 1.
    Put32(tiff, xNum), Put32(tiff, 1), Put32(tiff, yNum), Put32(tiff, 1);
    const std::string body = std::string("Exif\0\0", 6) + tiff;
    // The length counts its own two bytes: the body is 6 + 66 = 72 bytes, so the length is 74.
    const size_t length = body.size() + 2;
    return Bytes({0xFF, 0xE1, int(length >> 8), int(length & 0xFF)}) + body;
}

}  // namespace

TEST(JpegImage, ColourAndGrayRoundTrips) {
    auto colour = MakeGradient(40, 24);
    colour->SetHorizontalDpi(300);
    colour->SetVerticalDpi(200);
    // The DPI set before saving must come back through the header the writer produces.
    const std::string bytes = SaveJpeg(*colour, "colour.jpg");
    CRaster loaded(CasePath("colour.jpg"), kImageJpeg);
    ASSERT_FALSE(loaded.IsEmpty()) << loaded.LastError();
    EXPECT_EQ(loaded.BitCount(), 24);
    EXPECT_LE(MaxDifference(*colour, loaded), 4);  // quality 100
    EXPECT_EQ(loaded.HorizontalDpi(), 300);
    EXPECT_EQ(loaded.VerticalDpi(), 200);

    // An 8-bit gray-palette picture with a distinct value, x*16+y, at each pixel.
    auto gray = std::make_unique<CRaster>(16, 9, 8, kImageUnknown);
    gray->MakeGrayPalette();
    for (int y = 0; y < 9; ++y) {
        for (int x = 0; x < 16; ++x) gray->WritePixelIndex(x, y, BYTE(x * 16 + y));
    }
    const std::string grayBytes = SaveJpeg(*gray, "gray.jpg");
    // One component in the frame header (the byte after the sizes of SOF0).
    const size_t sof = grayBytes.find("\xFF\xC0");
    ASSERT_NE(sof, std::string::npos);
    EXPECT_EQ(grayBytes[sof + 9], 1);
    CRaster grayLoaded(CasePath("gray.jpg"), kImageJpeg);
    EXPECT_EQ(grayLoaded.BitCount(), 8);
    EXPECT_TRUE(grayLoaded.HasGrayPalette());
    EXPECT_LE(MaxDifference(*gray, grayLoaded), 2);
}

TEST(JpegImage, PaletteImagesOtherThanTheGrayRampAreRefused) {
    auto indexed = MakeIndexed(8, 8, 4);
    const std::string path = CasePath("palette.jpg");
    // A 4-bit palette picture is not a gray ramp: the save fails with this message and leaves
    // nothing at the path.
    EXPECT_FALSE(indexed->SaveImageFile(path, kImageJpeg));
    EXPECT_EQ(indexed->LastError(), "JPEG can save only RGB or GreyScale images");
    EXPECT_TRUE(testenv::ReadFile(path).empty());
}

TEST(JpegImage, ResolutionFromJfifAndExif) {
    auto image = MakeGradient(8, 8);
    const std::string jpeg = SaveJpeg(*image, "density.jpg");
    struct Case {
        const char* name;
        std::string bytes;
        int dpiX, dpiY;
    };
    // The first 20 bytes are the SOI marker (2) and the APP0 segment (marker 2 + length 16), so
    // the EXIF segment goes in right after APP0.
    const std::string app0End = jpeg.substr(0, 20);
    // Worked numbers: 38 per cm × 2.54 = 96.52 → 97 and 118 → 299.72 → 300, while the EXIF case at
    // 118 per cm expects 299. Unit 0 keeps the 96 default. Values out of range, such as 65535 per
    // cm (166,459 dpi), fall back to 96 on that axis only, so the other axis, for example 100 per
    // cm → 254, is still read.
    const Case cases[] = {
        {"dots per centimetre", WithDensity(jpeg, 2, 38, 118), 97, 300},
        {"dots per inch", WithDensity(jpeg, 1, 72, 72), 72, 72},
        {"aspect ratio only", WithDensity(jpeg, 0, 1, 1), 96, 96},
        {"EXIF in inches", app0End + ExifSegment(240, 180, 2) + jpeg.substr(20), 240, 180},
        {"EXIF in centimetres", app0End + ExifSegment(118, 118, 3) + jpeg.substr(20), 299, 299},
        // Resolutions no picture has are ignored: the default stays.
        {"EXIF 2e9 per inch", app0End + ExifSegment(2000000000, 300, 2) + jpeg.substr(20), 96, 300},
        {"EXIF 2^31-1 per centimetre", app0End + ExifSegment(0x7FFFFFFF, 0x7FFFFFFF, 3) + jpeg.substr(20),
         96, 96},
        {"EXIF 4e9 per inch", app0End + ExifSegment(4000000000u, 72, 2) + jpeg.substr(20), 96, 72},
        {"JFIF 65535 per centimetre", WithDensity(jpeg, 2, 65535, 100), 96, 254},
    };
    for (const Case& c : cases) {
        CRaster loaded;
        ASSERT_TRUE(LoadJpegBytes(c.bytes, loaded)) << c.name << ": " << loaded.LastError();
        EXPECT_EQ(loaded.HorizontalDpi(), c.dpiX) << c.name;
        EXPECT_EQ(loaded.VerticalDpi(), c.dpiY) << c.name;
        // Pels per metre must follow the DPI; for example 96 × 10000 / 254 = 3779.5, and adding
        // 0.5 rounds it to 3780.
        EXPECT_EQ(loaded.Header().biXPelsPerMeter,
                  static_cast<LONG>(c.dpiX * 10000.0 / 254.0 + 0.5))
            << c.name;
    }
}

TEST(JpegImage, DamagedDataFailsOrDecodesWhatIsThere) {
    auto image = MakeGradient(64, 64);
    const std::string jpeg = SaveJpeg(*image, "whole.jpg");
    CRaster loaded;
    // An empty file fails with the codec's own "Empty input file" text.
    EXPECT_FALSE(LoadJpegBytes("", loaded));
    EXPECT_EQ(loaded.LastError(), "Empty input file");
    EXPECT_FALSE(LoadJpegBytes("not a picture at all", loaded));
    EXPECT_FALSE(loaded.LastError().empty());
    EXPECT_FALSE(LoadJpegBytes(jpeg.substr(0, 100), loaded));  // cut inside the tables
    EXPECT_FALSE(loaded.LastError().empty());
    // Cut inside the picture data: the rest is filled in and the picture loads.
    ASSERT_TRUE(LoadJpegBytes(jpeg.substr(0, jpeg.size() * 2 / 3), loaded)) << loaded.LastError();
    EXPECT_EQ(loaded.Width(), 64);
    // A frame header claiming a picture beyond the caps.
    std::string huge = jpeg;
    const size_t sof = huge.find("\xFF\xC0");
    ASSERT_NE(sof, std::string::npos);
    // sof+5..8 are the height and width; setting both to 0xFFFF claims a 65535x65535 frame, past
    // the decoder's size caps.
    huge[sof + 5] = huge[sof + 6] = huge[sof + 7] = huge[sof + 8] = '\xFF';
    EXPECT_FALSE(LoadJpegBytes(huge, loaded));
    EXPECT_FALSE(loaded.LastError().empty());
}

TEST(JpegImage, CancelEndsDecodingWithFailure) {
    auto image = MakeGradient(32, 32);
    const std::string jpeg = SaveJpeg(*image, "cancel.jpg");
    const std::string path = CasePath("cancel.jpg");
    CImageStdioFile file(path, "rb");
    CJpegImage codec;
    // Cancel is set before decoding starts, so decoding stops at once with "Cancelled".
    codec.SetCancel(true);
    EXPECT_FALSE(codec.Decode(file));
    EXPECT_EQ(codec.LastError(), "Cancelled");
}

TEST(JpegImage, AlbumPageStampHidesTheCameraData) {
    auto image = MakeGradient(8, 8);
    const std::string jpeg = SaveJpeg(*image, "camera.jpg");
    const std::string withExif = jpeg.substr(0, 20) + ExifSegment(240, 240, 2) + jpeg.substr(20);
    CJpegImage photo;
    {
        ASSERT_TRUE(testenv::WriteFile(CasePath("camera.jpg"), withExif));
        CImageStdioFile file(CasePath("camera.jpg"), "rb");
        ASSERT_TRUE(photo.Decode(file));
    }
    // The plain file reports its EXIF block and takes 240 dpi from it.
    EXPECT_TRUE(photo.Exif().isExif);
    EXPECT_EQ(photo.HorizontalDpi(), 240);

    CJpegImage page;
    // Replacing the first three bytes with the stamp "X9K" still decodes, but the EXIF block is
    // then ignored and the 96 dpi from the JFIF header applies.
    ASSERT_TRUE(testenv::WriteFile(CasePath("camera.x9k"), "X9K" + withExif.substr(3)));
    CImageStdioFile file(CasePath("camera.x9k"), "rb");
    ASSERT_TRUE(page.Decode(file)) << page.LastError();
    EXPECT_FALSE(page.Exif().isExif);
    EXPECT_EQ(page.HorizontalDpi(), 96);  // the JFIF header's own density
}

namespace {

// A 200x150 picture of noise from `seed`: JPEG cannot squeeze it, so its file is large.
std::unique_ptr<CRaster> NoisyPicture(uint32_t seed) {
    auto image = std::make_unique<CRaster>(200, 150, 24, kImageUnknown);
    for (int y = 0; y < 150; ++y)
        for (int x = 0; x < 200; ++x) {
            // Each pixel takes one linear congruential step and uses three of its upper bytes as
            // colour, so neighbouring pixels do not repeat; the raw data alone is 200×150×3 =
            // 90,000 bytes.
            seed = seed * 1103515245u + 12345u;
            image->WritePixel(x, y, Bgr(BYTE(seed >> 24), BYTE(seed >> 16), BYTE(seed >> 8)), false);
        }
    return image;
}

}  // namespace

// A disk that fills while the photo is saved: the save fails, the photo there stays whole and
// nothing is left beside it.
TEST(JpegImage, FullDiskKeepsTheOldFile) {
    const auto image = NoisyPicture(3);
    const std::string folder = testenv::MakeTempFolder("full");
    ASSERT_TRUE(testenv::WriteFile(folder + "/photo.jpg", "the old photo"));
    bool saved = true;
    CCollectingSink notices;
    // The language file maps one string to German text; the message is later checked for that
    // wording in place of the system's own.
    const std::string language = testenv::MakeTempFolder("lang") + "/x9kimager.lang";
    ASSERT_TRUE(testenv::WriteFile(language, "language\tde\n62664\tDatei zu gro\u00DF\n") &&
                platform::StringTable::LoadLanguageFile(language));
    {
        // Caps the size of files written to 8192 bytes while it is in scope; the save runs inside
        // that scope, and the cap is lifted before the checks.
        testenv::FileSizeLimit full(8192);
        ASSERT_TRUE(full.Active());
        saved = image->SaveImageFile(folder + "/photo.jpg", kImageJpeg, &notices);
    }
    // The language is dropped before any assertion, so an early failure cannot leave it loaded for
    // later tests.
    platform::StringTable::DropLanguage();
    EXPECT_FALSE(saved);
    // The user is told, with the reason the writer met in the language file's words.
    ASSERT_EQ(notices.Messages().size(), 1u);
    EXPECT_EQ(notices.Messages()[0].find(folder + "/photo.jpg"), 0u) << notices.Messages()[0];
    EXPECT_NE(notices.Messages()[0].find("Datei zu gro\u00DF"), std::string::npos) << notices.Messages()[0];
    // The system's own EFBIG wording must not appear, because the language file's text takes its
    // place.
    EXPECT_EQ(notices.Messages()[0].find(std::strerror(EFBIG)), std::string::npos) << notices.Messages()[0];
    EXPECT_EQ(testenv::ReadFile(folder + "/photo.jpg"), "the old photo");
    size_t files = 0;
    // Only the old photo may remain in the folder: no partly written or temporary file is left
    // next to it.
    for (const auto& entry : std::filesystem::directory_iterator(folder)) files += entry.is_regular_file() ? 1 : 0;
    EXPECT_EQ(files, 1u);
}

// A save into a folder on a disk that is full names the disk, as every write of a photo into a
// folder does; the old file stays.
TEST(JpegImage, ASaveOnAFullDiskNamesTheDisk) {
    const auto image = NoisyPicture(5);
    const std::string card = testenv::MakeTempFolder("full") + "/card";
    // A 64 KiB file system is mounted at the card folder; MOUNT_OR_SKIP skips the test when it
    // cannot be mounted.
    testenv::SmallFileSystem mounted(card, 64 * 1024);
    MOUNT_OR_SKIP(mounted);
    ASSERT_TRUE(testenv::WriteFile(card + "/photo.jpg", "the old photo"));
    CCollectingSink notices;
    EXPECT_FALSE(image->SaveImageFile(card + "/photo.jpg", kImageJpeg, &notices));
    ASSERT_EQ(notices.Messages().size(), 1u);
    const std::string box = notices.Messages()[0];
    // The message must carry the ENOSPC reason and the low-space text for the card's mount point.
    EXPECT_NE(box.find(SystemReasonText(ENOSPC)), std::string::npos) << box;
    EXPECT_NE(box.find(zel::DriveSpaceShortText(FileSystemMountPoint(card))), std::string::npos)
        << box;
    EXPECT_EQ(testenv::ReadFile(card + "/photo.jpg"), "the old photo");
}
