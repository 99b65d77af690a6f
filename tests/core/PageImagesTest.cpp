/*
 * Tests the page image helpers: fitting a photo into the page's photo area, weighted grey
 * conversion, and the file paths that build a page. Those paths compose a page from a background
 * BMP and a JPEG or TIFF photo, crop the page's left columns, and write a wallpaper BMP. A fixture
 * writes a dark 898 × 585 background and small photos in each format. Results are read back
 * through Qt or the DIB reader and compared by size, brightness and single pixels.
 */
#include "core/files/MessageSink.h"
#include "core/image/DibHelpers.h"
#include "core/image/JpegFile.h"
#include "core/image/PackedDibFile.h"
#include "core/image/PageImages.h"
#include "tests/common/TestEnvironment.h"
#include "tests/core/JpegFixtures.h"
#include "tests/core/TiffFixtures.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

TEST(PageImages, PhotosAreFittedAndCentredInThePhotoArea) {
    struct Case {
        int width, height;
        QRect drawn;
    } cases[] = {
        {1456, 1092, QRect(170, 39, 728, 546)},
        {800, 600, QRect(170, 39, 727, 546)},  // w ÷ s comes to 727.99… and truncates
        {640, 480, QRect(214, 72, 640, 480)},  // smaller: not enlarged, centred
        {2000, 500, QRect(170, 221, 728, 182)},
        {1000, 1000, QRect(261, 39, 546, 546)},
    };
    // The area is 728 × 546 and centred on (534, 312); a larger photo is scaled by the larger of
    // its two ratios, so 2000 × 500 is divided by 2000 ÷ 728, which gives 182 lines starting at y
    // 312 − 91 = 221.
    for (const Case& c : cases) EXPECT_EQ(FitPhotoIntoPageArea(c.width, c.height), c.drawn) << c.width;
}

TEST(PageImages, ConvertDibToGreyWeighsTheChannels) {
    PackedDib dib = CreateDib(3, 1, 24);
    uint8_t* p = GetDibBits(dib);
    p[2] = 255;      // red
    p[4] = 255;      // green
    p[6] = 255;      // blue
    ConvertDibToGrey(dib);
    // Pure red, green and blue become 76, 150 and 28, close to weights of 0.30, 0.59 and 0.11
    // applied to 255.
    EXPECT_EQ(p[0], 76);
    EXPECT_EQ(p[3], 150);
    EXPECT_EQ(p[6], 28);
    // The grey value goes into every byte of the pixel, so the third pixel's green byte is 28 as
    // well.
    EXPECT_EQ(p[7], 28);
}

class PageFiles : public ::testing::Test {
protected:
    void SetUp() override {
        folder = testenv::MakeTempFolder("page");
        QImage background(898, 585, QImage::Format_RGB32);
        background.fill(QColor(0x10, 0x10, 0x10));
        ASSERT_TRUE(SaveDibToPath(BitmapToDib(background, BI_RGB, 24), folder + "/back.bmp"));
        jpegfixture::Options o;
        o.width = 200;
        o.height = 100;
        testenv::WriteFile(folder + "/photo.jpg", jpegfixture::MakeJpeg(o));
        ASSERT_TRUE(tifffixture::WriteRgbTiff(folder + "/photo.tif", 60, 40));
    }
    QImage Load(const std::string& path) { return QImage(QString::fromStdString(path)); }
    std::string folder;
    CCollectingSink sink;
};

TEST_F(PageFiles, PageImageIsTheComposedPageLessItsLeftColumns) {
    for (const char* photo : {"/photo.jpg", "/photo.tif"}) {
        std::string output = folder + "/page.jpg";
        ASSERT_EQ(RenderPageJpeg(folder + "/back.bmp", folder + photo, output, sink), TRUE) << photo;
        QImage page = Load(output);
        // The page keeps 808 of the composed 898 columns, dropping the 90 on the left.
        ASSERT_EQ(page.size(), QSize(808, 585));
        // JPEG keeps brightness at full resolution: the grey column stands out from the dark page.
        auto luma = [](QColor c) { return 0.299 * c.red() + 0.587 * c.green() + 0.114 * c.blue(); };
        QColor edge = page.pixelColor(0, 300), background = page.pixelColor(40, 20);
        // Column 0 carries a grey edge near 0x66, while column 2 is already back at the
        // background's 0x10; the tolerances absorb JPEG loss.
        EXPECT_NEAR(luma(edge), 0x66, 8);
        EXPECT_NEAR(luma(page.pixelColor(2, 300)), 0x10, 8);
        EXPECT_NEAR(luma(background), 0x10, 3);
        // The photo's middle lands at the area's middle: (534, 312) less 90 columns.
        EXPECT_NE(page.pixelColor(444, 312), background);
        // No file named after the output with ".jp" added is left behind.
        EXPECT_FALSE(std::filesystem::exists(output + ".jp"));
    }
    EXPECT_TRUE(sink.Messages().empty());

    // The same page in two steps: composing keeps the full width, and cropping removes the 90
    // columns.
    ASSERT_EQ(ComposePageImage(folder + "/composed.jpg", folder + "/photo.jpg", folder + "/back.bmp", sink), TRUE);
    EXPECT_EQ(Load(folder + "/composed.jpg").size(), QSize(898, 585));
    ASSERT_EQ(CropPageImage(folder + "/composed.jpg", folder + "/cropped.jpg", sink), TRUE);
    EXPECT_EQ(Load(folder + "/cropped.jpg").size(), QSize(808, 585));
}

TEST_F(PageFiles, FailuresAnswerFalseAndLeaveNoFile) {
    EXPECT_EQ(CropPageImage(folder + "/missing.jpg", folder + "/x.jpg", sink), FALSE);
    ASSERT_EQ(ComposePageImage(folder + "/composed.jpg", folder + "/photo.jpg", folder + "/back.bmp", sink), TRUE);
    // Cropping into a folder that does not exist fails without creating the folder.
    EXPECT_EQ(CropPageImage(folder + "/composed.jpg", folder + "/none/x.jpg", sink), FALSE);
    EXPECT_FALSE(std::filesystem::exists(folder + "/none"));
    EXPECT_EQ(RenderPageJpeg(folder + "/missing.bmp", folder + "/photo.jpg", folder + "/y.jpg", sink), FALSE);
    EXPECT_EQ(RenderPageJpeg(folder + "/back.bmp", folder + "/missing.jpg", folder + "/y.jpg", sink), FALSE);
    // Neither failed render leaves y.jpg behind.
    EXPECT_FALSE(std::filesystem::exists(folder + "/y.jpg"));
    EXPECT_EQ(MakeWallpaperBmp(folder + "/missing.tif", folder + "/w.bmp", FALSE, sink), FALSE);
    EXPECT_FALSE(std::filesystem::exists(folder + "/w.bmp"));
}

TEST_F(PageFiles, WallpaperIsABmpOfThePhotosSizeInColourOrGrey) {
    ASSERT_EQ(MakeWallpaperBmp(folder + "/photo.tif", folder + "/wall.bmp", FALSE, sink), TRUE);
    PackedDib wall = ReadDibPath(folder + "/wall.bmp");
    ASSERT_TRUE(wall);
    EXPECT_EQ(GetDibWidth(wall), 60);
    EXPECT_EQ(GetDibHeight(wall), 40);
    EXPECT_EQ(GetDibBitCount(wall), 24);
    // The TIFF's pixel (10, 20) is (50, 140, 200), read without a lossy step in between.
    EXPECT_EQ(DibToImage(wall).pixel(10, 20) & 0xFFFFFF, 0x328CC8u);

    ASSERT_EQ(MakeWallpaperBmp(folder + "/photo.jpg", folder + "/grey.bmp", TRUE, sink), TRUE);
    QImage grey = DibToImage(ReadDibPath(folder + "/grey.bmp"));
    ASSERT_EQ(grey.size(), QSize(200, 100));
    QColor c = grey.pixelColor(150, 30);
    // Grey output has equal channels in each pixel, and the JPEG's 200 × 100 size is kept.
    EXPECT_EQ(c.red(), c.green());
    EXPECT_EQ(c.green(), c.blue());
}

}  // namespace
