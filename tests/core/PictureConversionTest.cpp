#include "core/files/MessageSink.h"
#include "core/files/ReadOnlyTargets.h"
#include "core/image/JpegFile.h"
#include "core/image/PackedDibFile.h"
#include "core/image/PictureConversion.h"
#include "core/image/Thumbnails.h"
#include "core/image/TiffFile.h"
#include "platform/Strings.h"
#include "tests/common/HandWrittenTiff.h"
#include "tests/common/LanguageMarks.h"
#include "tests/common/TestEnvironment.h"
#include "tests/core/BmpFixtures.h"
#include "tests/core/ExifFixtures.h"
#include "tests/core/JpegFixtures.h"
#include "tests/core/TiffFixtures.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>

namespace {

namespace fs = std::filesystem;

std::string JpegOf(const std::string& folder, int width, int height, const std::string& name = "p.jpg") {
    jpegfixture::Options o;
    o.width = width;
    o.height = height;
    std::string path = folder + "/" + name;
    testenv::WriteFile(path, jpegfixture::MakeJpeg(o));
    return path;
}

std::pair<UINT, UINT> JpegSize(const std::string& path) {
    CSilentSink sink;
    UINT w = 0, h = 0;
    EXPECT_TRUE(ReadJpegSize(path, w, h, sink)) << path;
    return {w, h};
}

bool IsWhite(const QImage& image, int x, int y) { return (image.pixel(x, y) & 0xFFFFFF) == 0xFFFFFF; }
bool IsBlack(const QImage& image, int x, int y) { return (image.pixel(x, y) & 0xFFFFFF) == 0; }

TEST(Thumbnails, JpegIsFittedCentredAndFramed) {
    std::string folder = testenv::MakeTempFolder("thumb");
    CCollectingSink sink;
    QImage thumb;
    ASSERT_EQ(MakeJpegThumbnail(JpegOf(folder, 640, 480), 96, 72, thumb, sink), TRUE);
    ASSERT_EQ(thumb.size(), QSize(96, 72));
    EXPECT_TRUE(IsWhite(thumb, 0, 0));
    EXPECT_TRUE(IsWhite(thumb, 95, 71));
    EXPECT_TRUE(IsWhite(thumb, 50, 71));
    EXPECT_FALSE(IsBlack(thumb, 1, 1));  // the picture fills the box inside the frame

    // A small picture is enlarged and centred: 100 × 50 in 300 × 300 is drawn 300 × 150 at y 75.
    ASSERT_EQ(MakeJpegThumbnail(JpegOf(folder, 100, 50), 300, 300, thumb, sink), TRUE);
    EXPECT_TRUE(IsBlack(thumb, 150, 74));
    EXPECT_FALSE(IsBlack(thumb, 150, 75));
    EXPECT_FALSE(IsBlack(thumb, 150, 224));
    EXPECT_TRUE(IsBlack(thumb, 150, 225));

    testenv::WriteFile(folder + "/broken.jpg", "not a picture");
    EXPECT_EQ(MakeJpegThumbnail(folder + "/broken.jpg", 96, 72, thumb, sink), FALSE);
    EXPECT_TRUE(sink.Messages().empty());
}

TEST(Thumbnails, TiffThumbnailInfoTextAndConversion) {
    std::string folder = testenv::MakeTempFolder("tiff");
    std::string tiff = folder + "/photo.tif";
    ASSERT_TRUE(tifffixture::WriteRgbTiff(tiff, 40, 30));
    QImage thumb;
    ASSERT_EQ(MakeTiffThumbnail(tiff, 80, 60, thumb), TRUE);
    ASSERT_EQ(thumb.size(), QSize(80, 60));
    // Pixel (10, 20) of the TIFF is drawn at (20, 40): (50, 140, 200), the right way up.
    QColor drawn(thumb.pixel(21, 41));
    EXPECT_EQ(drawn.red(), 50);
    EXPECT_EQ(drawn.green(), 140);
    EXPECT_EQ(drawn.blue(), 200);

    std::string text = "kept";
    GetTiffInfoText(tiff, text);
    EXPECT_EQ(text, "40x30x16M tif");

    CCollectingSink sink;
    ASSERT_EQ(ConvertTiffToJpeg(tiff, folder + "/photo.jpg", sink), TRUE);
    EXPECT_EQ(JpegSize(folder + "/photo.jpg"), std::make_pair(40u, 30u));
}

TEST(Thumbnails, BrokenTiffsFailCleanly) {
    std::string folder = testenv::MakeTempFolder("tiff");
    std::string good = folder + "/good.tif";
    ASSERT_TRUE(tifffixture::WriteRgbTiff(good, 40, 30));
    std::string bytes = testenv::ReadFile(good);
    CCollectingSink sink;
    for (size_t cut : {size_t{0}, size_t{4}, size_t{8}, size_t{100}, bytes.size() / 2, bytes.size() - 20}) {
        std::string path = folder + "/cut.tif";
        testenv::WriteFile(path, bytes.substr(0, cut));
        QImage thumb;
        MakeTiffThumbnail(path, 20, 20, thumb);
        std::string text = "kept";
        GetTiffInfoText(path, text);
        fs::remove(folder + "/cut.jpg");
        EXPECT_EQ(ConvertTiffToJpeg(path, folder + "/cut.jpg", sink), FALSE) << cut;
        EXPECT_FALSE(fs::exists(folder + "/cut.jpg")) << cut;
    }
    // Width and length tags of 65535 over 40 × 30 pixels of data: refused before allocating.
    std::string huge = bytes;
    for (const char* tag : {"\x00\x01\x03\x00\x01\x00\x00\x00", "\x01\x01\x03\x00\x01\x00\x00\x00"}) {
        size_t at = huge.find(std::string(tag, 8));
        ASSERT_NE(at, std::string::npos);
        huge[at + 8] = huge[at + 9] = '\xFF';
    }
    testenv::WriteFile(folder + "/huge.tif", huge);
    QImage hugeThumb;
    EXPECT_EQ(MakeTiffThumbnail(folder + "/huge.tif", 20, 20, hugeThumb), TRUE);
    EXPECT_TRUE(hugeThumb.isNull());
    EXPECT_EQ(ConvertTiffToJpeg(folder + "/huge.tif", folder + "/huge.jpg", sink), FALSE);
    std::string hugeText;
    GetTiffInfoText(folder + "/huge.tif", hugeText);
    EXPECT_EQ(hugeText, "65535x65535x16M tif");

    std::string text = "kept";
    GetTiffInfoText(folder + "/missing.tif", text);
    EXPECT_EQ(text, "kept");
    QImage thumb;
    EXPECT_EQ(MakeTiffThumbnail(folder + "/missing.tif", 20, 20, thumb), FALSE);
}

// Strips that all point at the same bytes hold no more than those bytes: the page they declare
// (512 MB decoded) is refused before its pixels are made and decoded.
TEST(Thumbnails, StripsSharingTheirBytesBuyNoMemory) {
    const std::string path = testenv::MakeTempFolder("sharedstrips") + "/claims-huge.tif";
    const std::string bytes = testenv::SharedStripsTiff(true);
    ASSERT_LT(bytes.size(), 8000u);
    ASSERT_TRUE(testenv::WriteFile(path, bytes));
    const int growth = testenv::PeakGrowthMiB([&] {
        QImage thumb;
        MakeTiffThumbnail(path, 20, 20, thumb);
    });
    EXPECT_GE(growth, 0);
    EXPECT_LT(growth, 32) << "MiB taken for a picture the file cannot hold";
    QImage thumb;
    EXPECT_EQ(MakeTiffThumbnail(path, 20, 20, thumb), TRUE);
    EXPECT_TRUE(thumb.isNull());
}

TEST(PictureConversion, ConvertToJpegFitsCopiesOrStretches) {
    std::string folder = testenv::MakeTempFolder("convert");
    CCollectingSink sink;
    std::string small = JpegOf(folder, 64, 48);
    ASSERT_EQ(ConvertToJpeg(small, folder + "/copy.jpg", 80, 60, TRUE, 80, sink), TRUE);
    EXPECT_EQ(testenv::ReadFile(folder + "/copy.jpg"), testenv::ReadFile(small));
    EXPECT_EQ(ConvertToJpeg(small, folder + "/copy.jpg", 80, 60, TRUE, 80, sink), FALSE);  // exists

    std::string wide = JpegOf(folder, 300, 200, "wide.jpg");
    ASSERT_EQ(ConvertToJpeg(wide, folder + "/fit.jpg", 80, 60, TRUE, 80, sink), TRUE);
    EXPECT_EQ(JpegSize(folder + "/fit.jpg"), std::make_pair(80u, 53u));
    ASSERT_EQ(ConvertToJpeg(wide, folder + "/exact.jpg", 30, 30, FALSE, 80, sink), TRUE);
    EXPECT_EQ(JpegSize(folder + "/exact.jpg"), std::make_pair(30u, 30u));
    // A read-only destination is the user's to unlock: refused, left as it was.
    fs::permissions(folder + "/exact.jpg", fs::perms::owner_write, fs::perm_options::remove);
    EXPECT_EQ(ConvertToJpeg(wide, folder + "/exact.jpg", 20, 10, FALSE, 80, sink), FALSE);
    EXPECT_EQ(JpegSize(folder + "/exact.jpg"), std::make_pair(30u, 30u));
    EXPECT_EQ(fs::status(folder + "/exact.jpg").permissions() & fs::perms::owner_write, fs::perms::none);
    ASSERT_EQ(sink.Messages().size(), 1u);
    EXPECT_EQ(sink.Messages()[0], "Can't write " + folder + "/exact.jpg: it is read-only.");

    std::string page = folder + "/page.x9k";
    testenv::WriteFile(page, jpegfixture::AsPageFile(testenv::ReadFile(wide)));
    ASSERT_EQ(ConvertToJpeg(page, folder + "/page-copy.x9k", 400, 400, TRUE, 80, sink), TRUE);
    EXPECT_EQ(testenv::ReadFile(folder + "/page-copy.x9k").substr(0, 3), "X9K");
    ASSERT_EQ(ConvertToJpeg(page, folder + "/page-small.jpg", 30, 30, TRUE, 80, sink), TRUE);
    EXPECT_EQ(testenv::ReadFile(folder + "/page-small.jpg").substr(0, 2), "\xFF\xD8");
    EXPECT_EQ(sink.Messages().size(), 1u) << "only the read-only refusal";

    // The JPEG cannot be written: FALSE, "Write Error", and no file under the name.
    EXPECT_EQ(ConvertToJpeg(wide, folder + "/none/x.jpg", 30, 30, FALSE, 80, sink), FALSE);
    EXPECT_FALSE(fs::exists(folder + "/none/x.jpg"));
    ASSERT_FALSE(sink.Messages().empty());
    EXPECT_EQ(sink.Messages().back(), "Write Error");
    EXPECT_EQ(ConvertToJpeg(folder + "/missing.jpg", folder + "/y.jpg", 30, 30, TRUE, 80, sink), FALSE);
}

// At the picture's own size the stretch is no copy: the decoded buffer must outlive the write.
// A picture this large is freed back to the system, so reading it after the free crashes.
TEST(PictureConversion, ConvertToJpegAtTheSameSizeKeepsThePicture) {
    std::string folder = testenv::MakeTempFolder("samesize");
    CCollectingSink sink;
    const std::string photo = JpegOf(folder, 1600, 1200);
    ASSERT_EQ(ConvertToJpeg(photo, folder + "/same.jpg", 1600, 1200, FALSE, 90, sink), TRUE);
    const QImage written(QString::fromStdString(folder + "/same.jpg"));
    const QImage original(QString::fromStdString(photo));
    ASSERT_EQ(written.size(), QSize(1600, 1200));
    for (const QPoint at : {QPoint(0, 0), QPoint(800, 600), QPoint(1599, 1199)}) {
        const QColor a = written.pixelColor(at), b = original.pixelColor(at);
        EXPECT_NEAR(a.red(), b.red(), 24) << at.x() << "," << at.y();
        EXPECT_NEAR(a.green(), b.green(), 24) << at.x() << "," << at.y();
    }
}

// A camera-like picture with detail down to a few pixels and a dark square in its top-left
// quarter, so a blurred, turned or mirrored page shows in the comparison.
std::string DetailedJpeg(const std::string& path, int width, int height) {
    constexpr double kTurn = 2 * M_PI;
    QImage picture(width, height, QImage::Format_RGB888);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const bool marked = x > width / 8 && x < width / 3 && y > height / 8 && y < height / 3;
            // Fine detail in brightness, colour changing more slowly, as a JPEG page keeps it.
            const double light = 128 + 60 * std::sin(x * kTurn / 20) + 30 * std::sin(y * kTurn / 24);
            const double red = 50 * std::sin(x * kTurn / 80), blue = 50 * std::sin(y * kTurn / 90);
            const auto level = [](double v) { return std::clamp(static_cast<int>(v), 0, 255); };
            picture.setPixel(x, y, marked ? qRgb(10, 10, 10)
                                      : qRgb(level(light + red), level(light - red / 2 - blue / 2),
                                             level(light + blue)));
        }
    }
    EXPECT_TRUE(picture.save(QString::fromStdString(path), "JPG", 95));
    return path;
}

// The picture as the program always made a page of it: decoded whole, then smoothed down.
QImage FullDecodeScaled(const std::string& path, int width, int height) {
    CSilentSink sink;
    UINT w = 0, h = 0;
    RgbBuffer rgb = ReadJpegToRgb(path, w, h, sink);
    if (!rgb) return {};
    const QImage whole(rgb.get(), static_cast<int>(w), static_cast<int>(h), static_cast<qsizetype>(w) * 3,
                       QImage::Format_RGB888);
    return whole.scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
        .convertToFormat(QImage::Format_RGB888);
}

// A sound reduction of the detailed picture differs from the whole decode by about 1.5 to 4 a
// channel on average; one decoded a scale too small lands at 6 to 21.
constexpr double kSameLook = 5.0;

// Mean absolute difference per channel over the whole picture.
double MeanDifference(const QImage& a, const QImage& b) {
    const QImage x = a.convertToFormat(QImage::Format_RGB888), y = b.convertToFormat(QImage::Format_RGB888);
    double sum = 0;
    for (int row = 0; row < x.height(); ++row) {
        const uchar* p = x.constScanLine(row);
        const uchar* q = y.constScanLine(row);
        for (int i = 0; i < x.width() * 3; ++i) sum += std::abs(p[i] - q[i]);
    }
    return sum / (static_cast<double>(x.width()) * x.height() * 3);
}

// A large photo made into a page keeps the page's size, its orientation and its look, whatever
// way the decoder reduced it first.
TEST(PictureConversion, ConvertToJpegReducedLooksAsTheWholeDecode) {
    const std::string folder = testenv::MakeTempFolder("reduced");
    struct Case {
        const char* name;
        int width, height;        // the photo
        int boxWidth, boxHeight;  // the page
        BOOL fit;
        int pageWidth, pageHeight;
    } cases[] = {
        {"landscape", 1600, 1200, 400, 300, TRUE, 400, 300},
        {"portrait", 1200, 1600, 400, 300, TRUE, 225, 300},
        {"between two halvings", 1600, 1200, 560, 420, TRUE, 560, 420},
        {"sides no scale divides", 1001, 751, 333, 333, TRUE, 333, 249},
        {"stretched, one side barely reduced", 1600, 600, 400, 300, FALSE, 400, 300},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CCollectingSink sink;
        const std::string photo = DetailedJpeg(folder + "/" + c.name + ".jpg", c.width, c.height);
        const std::string page = folder + "/" + c.name + " page.jpg";
        ASSERT_EQ(ConvertToJpeg(photo, page, c.boxWidth, c.boxHeight, c.fit, 95, sink), TRUE);
        EXPECT_TRUE(sink.Messages().empty());
        const QImage made(QString::fromStdString(page));
        ASSERT_EQ(made.size(), QSize(c.pageWidth, c.pageHeight));
        const QImage expected = FullDecodeScaled(photo, c.pageWidth, c.pageHeight);
        EXPECT_LT(MeanDifference(made, expected), kSameLook);
    }
}

// The page shows the photo upright, as the editor does: a portrait photo stored on its side
// with orientation 6 fills the box standing, and looks as the stored picture turned clockwise.
TEST(PictureConversion, ConvertToJpegShowsThePhotoUpright) {
    const std::string folder = testenv::MakeTempFolder("turned");
    const std::string plain = DetailedJpeg(folder + "/plain.jpg", 1600, 1200);
    const exiffixture::Builder b(false);
    const std::string exif = b.Build({b.Short(0x0112, 6)}, {});
    std::string bytes = testenv::ReadFile(plain);
    const std::string segment = std::string("\xFF\xE1") + char((exif.size() + 2) >> 8) +
                                char((exif.size() + 2) & 0xFF) + exif;
    bytes.insert(2, segment);
    const std::string turned = folder + "/turned.jpg";
    ASSERT_TRUE(testenv::WriteFile(turned, bytes));
    CCollectingSink sink;
    ASSERT_EQ(ConvertToJpeg(turned, folder + "/page.jpg", 400, 400, TRUE, 95, sink), TRUE);
    const QImage made(QString::fromStdString(folder + "/page.jpg"));
    ASSERT_EQ(made.size(), QSize(300, 400));
    const QImage expected = FullDecodeScaled(plain, 400, 300).transformed(QTransform().rotate(90));
    EXPECT_LT(MeanDifference(made, expected), kSameLook);
}

// A photo cut short is still made into a page, its missing part grey as every viewer shows it;
// one that cannot be decoded makes no page and leaves no file.
TEST(PictureConversion, ConvertToJpegOfDamagedPhotos) {
    const std::string folder = testenv::MakeTempFolder("damaged");
    const std::string whole = testenv::ReadFile(DetailedJpeg(folder + "/whole.jpg", 1600, 1200));
    const std::string cut = folder + "/cut.jpg";
    ASSERT_TRUE(testenv::WriteFile(cut, whole.substr(0, whole.size() / 2)));
    CCollectingSink sink;
    ASSERT_EQ(ConvertToJpeg(cut, folder + "/cut page.jpg", 400, 300, TRUE, 95, sink), TRUE);
    const QImage page(QString::fromStdString(folder + "/cut page.jpg"));
    ASSERT_EQ(page.size(), QSize(400, 300));
    const QImage expected = FullDecodeScaled(folder + "/whole.jpg", 400, 300);
    EXPECT_LT(MeanDifference(page.copy(0, 0, 400, 100), expected.copy(0, 0, 400, 100)), kSameLook);
    const QColor bottom = page.pixelColor(200, 295);
    EXPECT_NEAR(bottom.red(), 128, 8);
    EXPECT_NEAR(bottom.green(), 128, 8);
    EXPECT_NEAR(bottom.blue(), 128, 8);

    // Cut inside its header, or so short that its data cannot hold the picture it declares.
    const size_t scan = whole.find("\xFF\xDA");
    ASSERT_NE(scan, std::string::npos);
    for (const size_t length : {scan / 2, scan + 100}) {
        SCOPED_TRACE(length);
        const std::string stump = folder + "/stump.jpg", stumpPage = folder + "/stump page.jpg";
        ASSERT_TRUE(testenv::WriteFile(stump, whole.substr(0, length)));
        EXPECT_EQ(ConvertToJpeg(stump, stumpPage, 400, 300, TRUE, 95, sink), FALSE);
        EXPECT_FALSE(fs::exists(stumpPage));
    }
}

TEST(PictureConversion, DibsToAndFromFiles) {
    std::string folder = testenv::MakeTempFolder("dib");
    CCollectingSink sink;
    PackedDib dib = ReadJpegToDib(JpegOf(folder, 37, 20), sink);
    ASSERT_TRUE(dib);
    EXPECT_EQ(GetDibWidth(dib), 37);
    EXPECT_EQ(GetDibBitCount(dib), 24);
    EXPECT_FALSE(ReadJpegToDib(folder, sink));  // a folder

    ASSERT_EQ(SaveDibAsJpeg(folder + "/saved.jpg", dib.Copy(), sink), TRUE);
    EXPECT_EQ(JpegSize(folder + "/saved.jpg"), std::make_pair(37u, 20u));
    EXPECT_EQ(SaveDibAsJpeg(folder + "/none/saved.jpg", dib.Copy(), sink), FALSE);
    EXPECT_FALSE(fs::exists(folder + "/none"));
    EXPECT_EQ(SaveDibAsJpeg(folder + "/null.jpg", PackedDib(), sink), FALSE);

    std::string bmp = folder + "/skin.bmp";
    testenv::WriteFile(bmp, bmpfixture::MakeBmp({40, 8}, 13, 5));
    ASSERT_EQ(ResizeBmpFile(bmp, folder + "/big.bmp", 26, 10, TRUE, sink), TRUE);
    PackedDib big = LoadBmpFile(folder + "/big.bmp", sink);
    ASSERT_TRUE(big);
    EXPECT_EQ(GetDibWidth(big), 26);
    EXPECT_EQ(GetDibBitCount(big), 24);

    size_t before = sink.Messages().size();
    EXPECT_FALSE(LoadBmpFile(folder + "/missing.bmp", sink));
    EXPECT_EQ(sink.Messages().size(), before);
    testenv::WriteFile(folder + "/text.bmp", "BA not a bitmap");
    EXPECT_FALSE(LoadBmpFile(folder + "/text.bmp", sink));
    EXPECT_EQ(sink.Messages().back(), "Insufficient Memory! The bmp image cannot be loaded!");

    std::vector<RgbBuffer> table = AllocRowTable(3, 12);
    ASSERT_EQ(table.size(), 3u);
    EXPECT_EQ(table[2][11], 0);
    EXPECT_TRUE(AllocRowTable(2, 0xFFFFFFFFu).empty());  // refused, never the end of the process
}

// Photos named on an old system ("caf\xe9", Latin-1): every reader and writer of the album
// outputs and pages takes the name's own bytes, never the text that shows it with a stand-in.
TEST(PictureConversion, NamesThatAreNotUtf8AreReadAndWrittenByTheirBytes) {
    const std::string folder = testenv::MakeTempFolder("latin1");
    const std::string photo = JpegOf(folder, 64, 48, "caf\xe9.jpg");
    const std::string bmp = folder + "/caf\xe9.bmp";
    testenv::WriteFile(bmp, bmpfixture::MakeBmp({}, 13, 5));
    CCollectingSink sink;
    const auto dib = [&] { return ReadJpegToDib(photo, sink); };
    const struct {
        const char* what;
        std::string target;
        std::function<BOOL(const std::string&)> write;
    } cases[] = {
        {"a JPEG of RGB", folder + "/rgb\xe9.jpg",
         [&](const std::string& to) { return SaveDibAsJpeg(to, dib(), sink); }},
        {"a photo that fits its page, copied", folder + "/copy\xe9.jpg",
         [&](const std::string& to) { return ConvertToJpeg(photo, to, 640, 480, TRUE, 90, sink); }},
        {"a photo made smaller", folder + "/small\xe9.jpg",
         [&](const std::string& to) { return ConvertToJpeg(photo, to, 32, 24, TRUE, 90, sink); }},
        {"a lossless turn", folder + "/turned\xe9.jpg",
         [&](const std::string& to) { return RotateJpegLossless(photo, 90, to); }},
        {"a bitmap", folder + "/dib\xe9.bmp",
         [&](const std::string& to) { return SaveDibToPath(dib(), to) ? TRUE : FALSE; }},
        {"a bitmap resized", folder + "/resized\xe9.bmp",
         [&](const std::string& to) { return ResizeBmpFile(bmp, to, 26, 10, TRUE, sink); }},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.write(c.target), TRUE) << c.what;
        EXPECT_TRUE(fs::is_regular_file(c.target)) << c.what;
    }
    EXPECT_EQ(JpegSize(folder + "/turned\xe9.jpg"), std::make_pair(48u, 64u));
    EXPECT_TRUE(LoadBmpFile(folder + "/dib\xe9.bmp", sink));
    EXPECT_TRUE(ReadDibPath(bmp));
    for (const auto& entry : fs::directory_iterator(folder))
        EXPECT_EQ(entry.path().filename().string().find("\xef\xbf\xbd"), std::string::npos)
            << "a file of the stand-in's bytes: " << entry.path().filename().string();
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 8);
}

// What the conversions tell the user, the reason a target is refused included, comes from the
// string table: under a language file that marks every number, only the paths stay as they are.
TEST(PictureConversion, EveryReportTakesItsWordsFromTheLanguageFile) {
    ASSERT_TRUE(testenv::LoadMarkedLanguage());
    const std::string folder = testenv::MakeTempFolder("reports");
    const std::string outside = testenv::MakeTempFolder("outside");
    CSilentSink quiet;
    const PackedDib dib = ReadJpegToDib(JpegOf(folder, 12, 8), quiet);
    ASSERT_TRUE(dib);
    testenv::WriteFile(folder + "/read-only.jpg", "old");
    chmod((folder + "/read-only.jpg").c_str(), 0444);
    testenv::WriteFile(outside + "/target.jpg", "old");
    fs::create_symlink(outside + "/target.jpg", folder + "/link.jpg");
    ASSERT_EQ(mkfifo((folder + "/pipe.jpg").c_str(), 0600), 0);
    testenv::WriteFile(folder + "/text.bmp", "BA not a bitmap");
    const std::string cut = JpegOf(folder, 12, 8, "cut.jpg");
    fs::resize_file(cut, 150);  // inside its tables: the library itself stops
    struct Case {
        const char* what;
        std::function<void(IMessageSink&)> run;
        std::string named;  // the path the report names
    };
    const Case cases[] = {
        {"read-only target", [&](IMessageSink& sink) { SaveDibAsJpeg(folder + "/read-only.jpg", dib.Copy(), sink); },
         folder + "/read-only.jpg"},
        {"link", [&](IMessageSink& sink) { SaveDibAsJpeg(folder + "/link.jpg", dib.Copy(), sink); },
         folder + "/link.jpg"},
        {"pipe", [&](IMessageSink& sink) { SaveDibAsJpeg(folder + "/pipe.jpg", dib.Copy(), sink); },
         folder + "/pipe.jpg"},
        {"folder that is not there",
         [&](IMessageSink& sink) { SaveDibAsJpeg(folder + "/none/saved.jpg", dib.Copy(), sink); },
         folder + "/none/saved.jpg"},
        {"no bitmap", [&](IMessageSink& sink) { LoadBmpFile(folder + "/text.bmp", sink); }, ""},
        {"JPEG cut in its tables", [&](IMessageSink& sink) { ReadJpegToDib(cut, sink); }, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CCollectingSink sink;
        c.run(sink);
        EXPECT_FALSE(sink.Messages().empty());
        for (const std::string& message : sink.Messages())
            EXPECT_TRUE(testenv::IsMarked(message, {c.named})) << message;
    }
    EXPECT_TRUE(testenv::IsMarked(WhyNotWritableInPlace(folder + "/gone.jpg")));
    platform::StringTable::DropLanguage();
}

}  // namespace
