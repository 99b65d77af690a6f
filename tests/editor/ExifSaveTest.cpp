// A photo with camera data, opened in the editor, edited and saved as JPEG again.
#include <gtest/gtest.h>

#include <QProcess>
#include <vector>

#include "core/image/ExifReader.h"
#include "editor/image/ExifRewrite.h"
#include "editor/document/QivImagerDoc.h"
#include "tests/common/WaitLimits.h"
#include "tests/editor/DocFixtures.h"
#include "tests/editor/EditorTestImages.h"

namespace {

using namespace edtest;

struct Field {
    uint16_t tag, type;
    uint32_t count;
    std::string value;  // little-endian bytes
};

std::string Short(uint16_t v) {
    std::string s;
    Put16(s, v);
    return s;
}
std::string Long(uint32_t v) {
    std::string s;
    Put32(s, v);
    return s;
}
Field Text(uint16_t tag, const std::string& text) {
    return {tag, 2, uint32_t(text.size() + 1), text + std::string(1, '\0')};
}

// One directory at `at` followed by its values that do not fit the entries.
std::string Directory(const std::vector<Field>& fields, uint32_t at, uint32_t next) {
    std::string entries, values;
    const uint32_t valuesAt = at + 2 + 12 * uint32_t(fields.size()) + 4;
    Put16(entries, uint16_t(fields.size()));
    for (const Field& f : fields) {
        Put16(entries, f.tag), Put16(entries, f.type), Put32(entries, f.count);
        if (f.value.size() <= 4) {
            entries += f.value + std::string(4 - f.value.size(), '\0');
        } else {
            Put32(entries, valuesAt + uint32_t(values.size()));
            values += f.value;
            if (values.size() & 1)
                values += '\0';
        }
    }
    Put32(entries, next);
    return entries + values;
}

constexpr char kDateTaken[] = "2024:05:17 10:11:12";

// An EXIF block as a camera writes it: make, model, orientation, 300 dpi, the date taken and the
// pixel sizes in the EXIF directory, and a thumbnail directory whose picture closes the block.
std::string CameraExif(uint16_t orientation, int width, int height, const std::string& thumbnail) {
    const auto ifd0 = [&](uint32_t exifAt) {
        return std::vector<Field>{Text(0x010F, "Canon"),
                                  Text(0x0110, "Canon EOS 5D"),
                                  {0x0112, 3, 1, Short(orientation)},
                                  {0x011A, 5, 1, Long(300) + Long(1)},
                                  {0x011B, 5, 1, Long(300) + Long(1)},
                                  {0x0128, 3, 1, Short(2)},
                                  {0x8769, 4, 1, Long(exifAt)}};
    };
    const std::vector<Field> exif = {Text(0x9003, kDateTaken),
                                     {0xA002, 3, 1, Short(uint16_t(width))},
                                     {0xA003, 3, 1, Short(uint16_t(height))}};
    const uint32_t exifAt = 8 + uint32_t(Directory(ifd0(0), 8, 0).size());
    const uint32_t thumbDirAt = exifAt + uint32_t(Directory(exif, exifAt, 0).size());
    const uint32_t thumbAt = thumbDirAt + 2 + 2 * 12 + 4;
    const std::vector<Field> ifd1 = {{0x0201, 4, 1, Long(thumbAt)},
                                     {0x0202, 4, 1, Long(uint32_t(thumbnail.size()))}};
    std::string tiff = "II";
    Put16(tiff, 42), Put32(tiff, 8);
    tiff += Directory(ifd0(exifAt), 8, thumbDirAt);
    tiff += Directory(exif, exifAt, 0);
    tiff += Directory(ifd1, thumbDirAt, 0) + thumbnail;
    return std::string("Exif\0\0", 6) + tiff;
}

std::string App1(const std::string& body) {
    const size_t length = body.size() + 2;
    return Bytes({0xFF, 0xE1, int(length >> 8), int(length & 0xFF)}) + body;
}

// The body of the saved file's EXIF segment, or empty.
std::string SavedExifBlock(const std::string& jpeg) {
    const size_t at = jpeg.find(std::string("\xFF\xE1", 2));
    if (at == std::string::npos || at + 4 > jpeg.size())
        return {};
    const size_t length = uint8_t(jpeg[at + 2]) << 8 | uint8_t(jpeg[at + 3]);
    return jpeg.substr(at + 4, length - 2);
}

std::string Identify(const std::string& path, const char* format) {
    QProcess identify;
    identify.start("identify", {"-format", format, QString::fromStdString(path)});
    EXPECT_TRUE(identify.waitForFinished(testenv::kEventLimitMs))
        << "ImageMagick's identify is needed (scripts/setup.sh)";
    return identify.readAllStandardOutput().toStdString();
}

// 30 x 20, the left half red, the right half blue.
QImage LeftRedRightBlue() {
    QImage stored(30, 20, QImage::Format_RGB32);
    stored.fill(Qt::blue);
    QPainter(&stored).fillRect(0, 0, 15, 20, Qt::red);
    return stored;
}

}  // namespace

TEST(ExifSave, EditedPhotoKeepsItsCameraDataWithSizeOrientationAndThumbnailUpToDate) {
    // Stored 30 x 20, left half red, right half blue, taken with the camera turned: orientation
    // 6 shows the stored left column as the top row.
    const QImage stored = LeftRedRightBlue();
    const std::string folder = testenv::MakeTempFolder("exif");
    const std::string plain = folder + "/plain.jpg";
    ASSERT_TRUE(doctest::SavePicture(stored, plain, kImageJpeg));
    const std::string thumbnail = std::string("\xFF\xD8", 2) + std::string(600, 'T') + "\xFF\xD9";
    const std::string block = CameraExif(6, 30, 20, thumbnail);
    const std::string jpeg = testenv::ReadFile(plain);
    const std::string photo = folder + "/IMG_0001.jpg";
    ASSERT_TRUE(testenv::WriteFile(photo, jpeg.substr(0, 20) + App1(block) + jpeg.substr(20)));

    doctest::RecordingViews views;
    CQivImagerDoc doc;
    doc.SetViews(&views);
    ASSERT_TRUE(doc.OnOpenDocument(photo));
    CRaster& working = *doc.m_workingImage;
    ASSERT_EQ(working.Width(), 20);  // shown upright
    ASSERT_EQ(working.Height(), 30);
    EXPECT_TRUE(doctest::Near(working, 10, 2, Qt::red));
    EXPECT_TRUE(doctest::Near(working, 10, 27, Qt::blue));

    // An edit that changes the size: a quarter turn, then a crop to 24 x 20.
    ASSERT_TRUE(working.TurnClockwise());
    working.SetSelection(QRegion(0, 0, 24, 20), CRaster::RGN_COPY);
    auto cropped = std::make_unique<CRaster>();
    cropped->CopySelectionFrom(working);
    cropped->DeleteSelection();
    doc.m_workingImage = std::move(cropped);
    doc.SetModifiedFlag();
    ASSERT_TRUE(doc.DoSave(&photo));

    const std::string saved = testenv::ReadFile(photo);
    const std::string savedBlock = SavedExifBlock(saved);
    ASSERT_FALSE(savedBlock.empty()) << "the EXIF block was dropped";
    EXPECT_LT(savedBlock.size() + thumbnail.size(), block.size() + 1)
        << "the stale thumbnail stayed";
    ExifSummary summary{};
    CExifReader reader(&summary);
    reader.DecodeBytes(reinterpret_cast<const uint8_t*>(saved.data()), saved.size());
    EXPECT_TRUE(summary.isExif);
    EXPECT_STREQ(summary.make, "Canon");
    EXPECT_STREQ(summary.model, "Canon EOS 5D");
    EXPECT_STREQ(summary.dateTime, kDateTaken);
    EXPECT_EQ(summary.orientation, 1);
    EXPECT_EQ(summary.thumbnailSize, 0u);

    // Another program's reading of the same file.
    EXPECT_EQ(
        Identify(photo,
                 "%wx%h|%[EXIF:Make]|%[EXIF:Model]|%[EXIF:DateTimeOriginal]|%[EXIF:Orientation]|"
                 "%[EXIF:PixelXDimension]x%[EXIF:PixelYDimension]|%[EXIF:XResolution]"),
        std::string("24x20|Canon|Canon EOS 5D|") + kDateTaken + "|1|24x20|300/1");

    // Opened again it is not turned a second time.
    CQivImagerDoc again;
    again.SetViews(&views);
    ASSERT_TRUE(again.OnOpenDocument(photo));
    EXPECT_EQ(again.m_workingImage->Width(), 24);
    EXPECT_EQ(again.m_workingImage->Height(), 20);
}

TEST(ExifSave, BlocksTheEditorCannotFollowAreNotSaved) {
    const std::string good = CameraExif(1, 8, 8, "thumb");
    // Big-endian blocks are followed as well: a camera's big-endian orientation 8 becomes 1.
    std::string big = std::string("Exif\0\0", 6) + "MM" + Bytes({0, 42, 0, 0, 0, 8, 0, 1}) +
                      Bytes({0x01, 0x12, 0, 3, 0, 0, 0, 1, 0, 8, 0, 0}) + Bytes({0, 0, 0, 0});
    const std::string rewritten = RewriteExifBlock(big, {8, 8, 72, 72});
    ASSERT_EQ(rewritten.size(), big.size());
    EXPECT_EQ(rewritten.substr(6 + 8 + 2 + 8, 2), Bytes({0, 1}));

    std::string badOrder = good;
    badOrder[6] = 'X';
    std::string farDirectory = good;
    farDirectory[10] = char(0xF0);  // first directory past the end
    std::string longDirectory = good;
    longDirectory[14] = char(0xFF);  // 255+ entries in a short block
    for (const std::string& block :
         {badOrder, farDirectory, longDirectory, good.substr(0, 12), std::string("Exif\0\0", 6)}) {
        EXPECT_EQ(RewriteExifBlock(block, {8, 8, 72, 72}), "");
    }
}

// The editor reads the orientation where every other reader of the suite does: in the first
// directory only, where the standard puts it. A copy of the tag in the Exif or Interop
// sub-directory turns nothing.
TEST(ExifSave, TheOrientationCountsOnlyInTheFirstDirectory) {
    const QImage stored = LeftRedRightBlue();
    const std::string folder = testenv::MakeTempFolder("exif");
    const std::string plain = folder + "/plain.jpg";
    ASSERT_TRUE(doctest::SavePicture(stored, plain, kImageJpeg));
    const std::string jpeg = testenv::ReadFile(plain);
    // Orientations in the first, Exif and Interop directories (0: none there).
    const auto block = [](uint16_t first, uint16_t exif, uint16_t interop) {
        std::vector<Field> firstFields, exifFields,
            interopFields = {{0x0001, 2, 4, std::string("R98\0", 4)}};
        if (first)
            firstFields.push_back({0x0112, 3, 1, Short(first)});
        if (exif)
            exifFields.push_back({0x0112, 3, 1, Short(exif)});
        if (interop)
            interopFields.push_back({0x0112, 3, 1, Short(interop)});
        const uint32_t exifAt = 8 + 2 + 12 * uint32_t(firstFields.size() + 1) + 4;
        const uint32_t interopAt = exifAt + 2 + 12 * uint32_t(exifFields.size() + 1) + 4;
        firstFields.push_back({0x8769, 4, 1, Long(exifAt)});
        exifFields.push_back({0xA005, 4, 1, Long(interopAt)});
        std::string tiff = "II";
        Put16(tiff, 42), Put32(tiff, 8);
        tiff += Directory(firstFields, 8, 0) + Directory(exifFields, exifAt, 0) +
                Directory(interopFields, interopAt, 0);
        return std::string("Exif\0\0", 6) + tiff;
    };
    const struct {
        const char* name;
        uint16_t first, exif, interop;
        bool turned;  // shown a quarter turn clockwise: red on top
    } cases[] = {
        {"first directory", 6, 0, 0, true},
        {"Exif sub-directory only", 0, 6, 0, false},
        {"Interop sub-directory only", 0, 0, 6, false},
        {"first says 1, Exif 6", 1, 6, 0, false},
        {"first 6, Exif and Interop 8", 6, 8, 8, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string photo = folder + "/placed.jpg";
        ASSERT_TRUE(testenv::WriteFile(
            photo, jpeg.substr(0, 20) + App1(block(c.first, c.exif, c.interop)) + jpeg.substr(20)));
        doctest::RecordingViews views;
        CQivImagerDoc doc;
        doc.SetViews(&views);
        ASSERT_TRUE(doc.OnOpenDocument(photo));
        const CRaster& shown = *doc.m_workingImage;
        EXPECT_EQ(shown.Width(), c.turned ? 20 : 30);
        EXPECT_TRUE(doctest::Near(shown, c.turned ? 10 : 3, c.turned ? 2 : 10, Qt::red));
    }
}
