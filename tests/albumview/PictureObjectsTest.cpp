/*
 * Checks the photo objects a page draws: FitPictureCentred and FitPictureAtCorner place a
 * picture's size inside a rectangle, and CDrawJpeg, CDrawTiff, CDrawCover and CDrawBmp each load
 * their file when constructed, keep the fitted place in m_position and paint through a QPainter.
 * Each test writes its pictures with the page fixtures into a fresh temporary folder, builds an
 * object, renders it onto a white surface and reads single pixels back. A constructor given an
 * extra 0 builds the preview form, fitted at the corner and drawn smoothly, while the page form is
 * centred. A damaged or missing file must leave the surface exactly white.
 */
#include "albumview/DrawBmp.h"
#include "albumview/DrawCover.h"
#include "albumview/DrawJpeg.h"
#include "albumview/DrawTiff.h"
#include "albumview/PictureFit.h"
#include "core/files/MessageSink.h"
#include "platform/ByteOrder.h"
#include "platform/DibSection.h"
#include "tests/albumview/PageFixtures.h"
#include "tests/common/TestEnvironment.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>

#include <functional>

using pagefixture::FakeView;
using pagefixture::Near;
using pagefixture::operator==;

namespace {

// The fixture photos are filled with this colour. JPEG pixels are compared with Near, because
// decoding shifts colours slightly, while TIFF and BMP pixels are compared exactly.
const QColor kPhoto(200, 40, 40);
// The colour a frame is expected in once SetFrame(true) is on.
const QColor kGrey(192, 192, 192);
const QRgb kWhite = qRgb(255, 255, 255);

// Paints onto a fresh white surface of the given size and ends the painter before returning, so
// every stroke is in the image the caller inspects.
QImage Render(int width, int height, const std::function<void(QPainter&)>& draw) {
    QImage surface = pagefixture::WhiteSurface(width, height);
    QPainter painter(&surface);
    draw(painter);
    painter.end();
    return surface;
}

TEST(PictureFitTest, ShrinksToFitKeepingProportionsAndNeverEnlarges) {
    // Each case gives the rectangle, the picture's stored size and the expected result of both
    // fits.
    struct Case {
        RECT rect;
        UINT width, height;
        RECT centred, corner;
    };
    // Worked: 400x300 fits 728x546 unscaled and centres at ((728-400)/2, (546-300)/2) = (164,123);
    // 3000x2000 scales to the full width 728 and 2000*728/3000 = 485 rows, leaving (546-485)/2 =
    // 30 above; 300x300 in a 100x200 rectangle becomes 100x100, 50 below its top; the zero-width
    // case scales by height instead, 40*100/400 = 10 wide, centred on x 50 as 45..55.
    const Case cases[] = {
        {{0, 0, 728, 546}, 400, 300, {164, 123, 564, 423}, {0, 0, 400, 300}},
        {{0, 0, 728, 546}, 3000, 2000, {0, 30, 728, 515}, {0, 0, 728, 485}},
        {{10, 20, 110, 220}, 300, 300, {10, 70, 110, 170}, {10, 20, 110, 120}},
        // a rectangle of no width never divides: the picture keeps its width
        {{50, 0, 50, 100}, 40, 400, {45, 0, 55, 100}, {50, 0, 60, 100}},
        // nothing known of the picture: the rectangle collapses
        {{0, 0, 100, 60}, 0, 0, {50, 30, 50, 30}, {0, 0, 0, 0}},
    };
    // Both fits are checked for every case, and the streamed size names the failing case.
    for (const Case& c : cases) {
        EXPECT_EQ(FitPictureCentred(c.rect, c.width, c.height), c.centred) << c.width << "x" << c.height;
        EXPECT_EQ(FitPictureAtCorner(c.rect, c.width, c.height), c.corner) << c.width << "x" << c.height;
    }
    // a header claiming an absurd size stays within the coordinate range
    RECT huge = FitPictureAtCorner(RECT{100, 100, 100, 100}, 0xFFFFFFFFu, 0xFFFFFFFFu);
    // 100 plus the claimed width exceeds LONG, so the right edge is expected to saturate at LONG's
    // maximum rather than wrap.
    EXPECT_EQ(huge.right, std::numeric_limits<LONG>::max());
}

// Gives each test its own temporary folder and a sink that collects what the loaders report; Path
// joins a file name onto that folder.
class PictureObjectsTest : public ::testing::Test {
protected:
    std::string Path(const std::string& name) const { return folder + "/" + name; }

    std::string folder = testenv::MakeTempFolder();
    CCollectingSink sink;
};

// 40x30 in a 100x100 page centres as (30,35)-(70,65). The preview given (5,5)-(25,105) keeps its
// top-left corner and scales by 20/40 to 20x15. With the frame on, one grey line lies just outside
// the photo on every side and the next pixel out stays white. DrawAt paints only at the place it
// is given and leaves m_position unchanged.
TEST_F(PictureObjectsTest, PagePhotoIsCentredAndFramedPreviewKeepsItsCorner) {
    ASSERT_TRUE(pagefixture::WriteSolidJpeg(Path("photo.jpg"), 40, 30, kPhoto));
    CDrawJpeg page(Path("photo.jpg"), RECT{0, 0, 100, 100}, sink);
    ASSERT_TRUE(page.HasPicture());
    EXPECT_EQ(page.m_position, (RECT{30, 35, 70, 65}));
    // The page form uses the fast stretch and draws with a pen but no brush.
    EXPECT_FALSE(page.IsSmooth());
    EXPECT_EQ(page.m_bPen, TRUE);
    EXPECT_EQ(page.m_bBrush, FALSE);

    CDrawJpeg preview(Path("photo.jpg"), RECT{5, 5, 25, 105}, 0, sink);
    EXPECT_EQ(preview.m_position, (RECT{5, 5, 25, 20}));
    EXPECT_TRUE(preview.IsSmooth());

    page.SetFrame(true);
    QImage surface = Render(100, 100, [&](QPainter& p) { page.Draw(p); });
    EXPECT_TRUE(Near(surface.pixel(30, 35), kPhoto));
    EXPECT_TRUE(Near(surface.pixel(69, 64), kPhoto));
    EXPECT_EQ(surface.pixel(29, 50), kGrey.rgb()) << "frame just outside the left edge";
    EXPECT_EQ(surface.pixel(70, 50), kGrey.rgb()) << "frame just outside the right edge";
    EXPECT_EQ(surface.pixel(50, 34), kGrey.rgb());
    EXPECT_EQ(surface.pixel(50, 65), kGrey.rgb());
    EXPECT_EQ(surface.pixel(28, 50), kWhite);

    // Squeezes the whole photo into the 20x20 square at the origin.
    QImage at = Render(100, 100, [&](QPainter& p) { page.DrawAt(p, 0, 0, 20, 20); });
    EXPECT_TRUE(Near(at.pixel(19, 19), kPhoto));
    EXPECT_EQ(at.pixel(20, 10), kWhite) << "DrawAt never frames";
    EXPECT_EQ(at.pixel(50, 50), kWhite) << "DrawAt leaves the object's own place alone";
    EXPECT_EQ(page.m_position, (RECT{30, 35, 70, 65}));
    // A well-formed JPEG must load without reporting anything.
    EXPECT_TRUE(sink.Messages().empty());
}

// An 800x600 JPEG for a 200x150 place is decoded at a quarter, so its width is 200 and it fills
// the rectangle. FitToView then refits it into the view's 200x200 photo rectangle at (100,100):
// the 200x150 picture is centred with (200-150)/2 = 25 above, giving (100,125)-(300,275).
TEST_F(PictureObjectsTest, PageFormDecodesLargePhotosReducedAndFitsToTheView) {
    ASSERT_TRUE(pagefixture::WriteSolidJpeg(Path("large.jpg"), 800, 600, kPhoto));
    CDrawJpeg page(Path("large.jpg"), RECT{0, 0, 200, 150}, sink);
    EXPECT_EQ(page.GetWidth(), 200u) << "decoded at a quarter";
    EXPECT_EQ(page.m_position, (RECT{0, 0, 200, 150}));

    FakeView view;
    view.photoRect = RECT{100, 100, 300, 300};
    page.FitToView(view);
    EXPECT_EQ(page.m_position, (RECT{100, 125, 300, 275}));
}

// A TIFF is read no larger than the place it is shown in, reduced while its rows are read;
// a cover, drawn over the whole page, no larger than the largest screen it may fill.
TEST_F(PictureObjectsTest, TiffsAndCoversDecodeOnlyAsLargeAsTheyShow) {
    // The reduction is read from the stored width, and a centre pixel shows that the reduced
    // picture still paints in the photo colour.
    ASSERT_TRUE(pagefixture::WriteSolidTiff(Path("large.tif"), 800, 600, kPhoto));
    CDrawTiff page(Path("large.tif"), RECT{0, 0, 200, 150});
    EXPECT_EQ(page.GetWidth(), 200u) << "read at a quarter";
    ASSERT_TRUE(page.HasPicture());
    QImage surface = Render(200, 150, [&](QPainter& p) { page.Draw(p); });
    EXPECT_TRUE(Near(surface.pixel(100, 75), kPhoto));

    // The cover is written at four times the primary screen's size, so a quarter-size decode
    // matches the screen width exactly.
    const QSize screen = QGuiApplication::primaryScreen()->size();
    ASSERT_TRUE(pagefixture::WriteSolidJpeg(Path("cover.jpg"), screen.width() * 4, screen.height() * 4, kPhoto));
    CDrawCover cover(Path("cover.jpg"), RECT{0, 0, 100, 100}, sink);
    EXPECT_EQ(cover.Block().Width(), UINT(screen.width())) << "decoded at a quarter";
}

// The first three bytes of a valid JPEG are overwritten and the file is saved under the album page
// extension; the cover loader must still find a picture in it.
TEST_F(PictureObjectsTest, AlbumPageFileLoadsLikeAJpeg) {
    ASSERT_TRUE(pagefixture::WriteSolidJpeg(Path("photo.jpg"), 40, 30, kPhoto));
    std::string bytes = testenv::ReadFile(Path("photo.jpg"));
    bytes.replace(0, 3, "X9K");
    ASSERT_TRUE(testenv::WriteFile(Path("photo.x9k"), bytes));
    CDrawCover cover(Path("photo.x9k"), RECT{0, 0, 10, 10}, sink);
    EXPECT_TRUE(cover.HasPicture());
}

// The broken JPEGs are absent, cut after 200 bytes, filler only, or empty; the broken TIFFs are
// absent, noise, or an 8-byte header whose directory offset points at the end of the file.
TEST_F(PictureObjectsTest, MissingOrDamagedPhotosDrawNothingAndKeepTheirRectangle) {
    ASSERT_TRUE(pagefixture::WriteSolidJpeg(Path("good.jpg"), 64, 64, kPhoto));
    const std::string good = testenv::ReadFile(Path("good.jpg"));
    ASSERT_TRUE(testenv::WriteFile(Path("cut.jpg"), good.substr(0, 200)));
    ASSERT_TRUE(testenv::WriteFile(Path("noise.jpg"), std::string(500, '\x5A')));
    ASSERT_TRUE(testenv::WriteFile(Path("empty.jpg"), ""));
    ASSERT_TRUE(testenv::WriteFile(Path("noise.tif"), "II*\0garbage that is no directory"));
    // The length is passed explicitly because the literal holds NUL bytes, at which a plain C
    // string would stop after three bytes.
    std::string tiffHeader("II*\0\x08\0\0\0", 8);
    ASSERT_TRUE(testenv::WriteFile(Path("cut.tif"), tiffHeader));

    const RECT rect{10, 10, 90, 90};
    // A failed JPEG keeps the rectangle it was given and a width of 0, and none of the three
    // forms, framed or not, may paint anything.
    for (const char* name : {"missing.jpg", "cut.jpg", "noise.jpg", "empty.jpg"}) {
        CDrawJpeg page(Path(name), rect, sink);
        CDrawJpeg preview(Path(name), rect, 0, sink);
        CDrawCover cover(Path(name), rect, sink);
        EXPECT_FALSE(page.HasPicture()) << name;
        EXPECT_EQ(page.GetWidth(), 0u) << name;
        EXPECT_EQ(page.m_position, rect) << name;
        QImage surface = Render(100, 100, [&](QPainter& p) {
            page.SetFrame(true);
            page.Draw(p);
            page.DrawAt(p, 0, 0, 100, 100);
            preview.Draw(p);
            cover.Draw(p);
        });
        EXPECT_EQ(surface, pagefixture::WhiteSurface(100, 100)) << name;
    }
    // A failed TIFF is fitted as a 0x0 picture instead, so the page form collapses to the
    // rectangle's centre (50,50) and the preview to its top-left corner (10,10).
    for (const char* name : {"missing.tif", "noise.tif", "cut.tif"}) {
        CDrawTiff page(Path(name), rect);
        EXPECT_FALSE(page.HasPicture()) << name;
        EXPECT_EQ(page.m_position, (RECT{50, 50, 50, 50})) << "collapses at the centre: " << name;
        CDrawTiff preview(Path(name), rect, 0);
        EXPECT_EQ(preview.m_position, (RECT{10, 10, 10, 10})) << name;
        QImage surface = Render(100, 100, [&](QPainter& p) { page.Draw(p); });
        EXPECT_EQ(surface, pagefixture::WhiteSurface(100, 100)) << name;
    }
}

// The TIFF's rows are aligned to 104 pixels, yet only its 101 real columns may reach the page.
// Centred in 200 columns it starts at (200-101)/2 = 49 and ends before 150. The preview in 50x50
// scales by 50/101, giving 20*50/101 = 9 rows.
TEST_F(PictureObjectsTest, TiffDrawsExactlyItsOwnColumns) {
    ASSERT_TRUE(pagefixture::WriteSolidTiff(Path("photo.tif"), 101, 20, kPhoto));
    CDrawTiff page(Path("photo.tif"), RECT{0, 0, 200, 20});
    ASSERT_TRUE(page.HasPicture());
    EXPECT_EQ(page.Surface()->AlignedWidth(), 104);
    EXPECT_EQ(page.m_position, (RECT{49, 0, 150, 20}));
    EXPECT_FALSE(page.IsSmooth());

    QImage surface = Render(200, 20, [&](QPainter& p) { page.Draw(p); });
    EXPECT_EQ(surface.pixel(49, 10), kPhoto.rgb());
    EXPECT_EQ(surface.pixel(149, 10), kPhoto.rgb());
    EXPECT_EQ(surface.pixel(150, 10), kWhite) << "no padding column";
    EXPECT_EQ(surface.pixel(48, 10), kWhite);

    CDrawTiff preview(Path("photo.tif"), RECT{0, 0, 50, 50}, 0);
    EXPECT_TRUE(preview.IsSmooth());
    EXPECT_EQ(preview.m_position, (RECT{0, 0, 50, 9}));
}

// Rewrites the compression entry of the first directory with a scheme no decoder knows, so the
// file opens with its size but no pixel can be read.
std::string WithUnknownCompression(std::string tiff) {
    // Reads a 16-bit value at a byte offset, low byte first, the same order le::Read32 uses below
    // and the II header declares.
    auto read16 = [&](size_t at) { return static_cast<uint8_t>(tiff[at]) | static_cast<uint8_t>(tiff[at + 1]) << 8; };
    // The TIFF header holds the first directory's offset at byte 4, and the directory begins with
    // a 16-bit entry count.
    size_t directory = le::Read32(reinterpret_cast<const uint8_t*>(tiff.data()) + 4);
    const int count = read16(directory);
    for (int i = 0; i < count; ++i) {
        // Entries follow the count, 12 bytes each: the tag at offset 0 and the value field at
        // offset 8, whose first two bytes hold a short value.
        const size_t entry = directory + 2 + 12 * static_cast<size_t>(i);
        // 259 is the TIFF compression tag; only its value changes, so the size entries still read
        // normally.
        if (read16(entry) == 259) {
            tiff[entry + 8] = '\x39';
            tiff[entry + 9] = '\x7F';
        }
    }
    return tiff;
}

// Grey between black and white shows the smooth stretch; the fast one only repeats pixels.
bool DrawsSmoothly(CDrawPhoto& photo, bool drawAt) {
    // Stretches the picture across 20x2, through DrawAt or through Draw at its m_position. Only
    // the first row is examined, and a red channel strictly between 20 and 235 means a blended
    // pixel.
    QImage surface = Render(20, 2, [&](QPainter& p) {
        if (drawAt) photo.DrawAt(p, 0, 0, 20, 2);
        else photo.Draw(p);
    });
    for (int x = 0; x < 20; ++x) {
        const int red = qRed(surface.pixel(x, 0));
        if (red > 20 && red < 235) return true;
    }
    return false;
}

TEST_F(PictureObjectsTest, PreviewsFramedPhotosAndDrawAtStretchSmoothly) {
    // The 2x2 TIFF holds a black and a white half; stretched tenfold, any blending between its
    // columns becomes visible.
    ASSERT_TRUE(pagefixture::WriteSplitTiff(Path("split.tif"), 2, 2, Qt::black, Qt::white));
    const RECT stretched{0, 0, 20, 2};
    CDrawTiff page(Path("split.tif"), RECT{0, 0, 2, 2});
    // m_position is set directly so the page form draws stretched: plain Draw repeats pixels,
    // while DrawAt and a framed Draw blend.
    page.m_position = stretched;
    EXPECT_FALSE(DrawsSmoothly(page, false));
    EXPECT_TRUE(DrawsSmoothly(page, true));
    page.SetFrame(true);
    EXPECT_TRUE(DrawsSmoothly(page, false));

    CDrawTiff preview(Path("split.tif"), RECT{0, 0, 2, 2}, 0);
    // The preview form blends even without a frame.
    preview.m_position = stretched;
    EXPECT_TRUE(DrawsSmoothly(preview, false));
}

// The file opens with its 16x16 size, and a picture whose pixels cannot be decoded must still
// exist and paint black.
TEST_F(PictureObjectsTest, TiffWithUnreadablePixelsIsABlackPictureOfItsSize) {
    ASSERT_TRUE(pagefixture::WriteSolidTiff(Path("photo.tif"), 16, 16, kPhoto));
    ASSERT_TRUE(testenv::WriteFile(Path("damaged.tif"), WithUnknownCompression(testenv::ReadFile(Path("photo.tif")))));

    CDrawTiff page(Path("damaged.tif"), RECT{0, 0, 16, 16});
    EXPECT_EQ(page.GetWidth(), 16u);
    ASSERT_TRUE(page.HasPicture());
    QImage surface = Render(16, 16, [&](QPainter& p) { page.Draw(p); });
    EXPECT_EQ(surface.pixel(8, 8), qRgb(0, 0, 0));
}

// The cover ignores its 64x16 proportions and fills its whole rectangle corner to corner, and
// DrawSelection paints no handles even for the active state. FitToView moves it to the view's page
// rectangle, not the photo rectangle.
TEST_F(PictureObjectsTest, CoverStretchesOverTheWholePageWithoutHandles) {
    ASSERT_TRUE(pagefixture::WriteSolidJpeg(Path("cover.jpg"), 64, 16, kPhoto));
    CDrawCover cover(Path("cover.jpg"), RECT{10, 10, 50, 90}, sink);
    EXPECT_EQ(cover.m_position, (RECT{10, 10, 50, 90}));
    QImage surface = Render(100, 100, [&](QPainter& p) {
        cover.Draw(p);
        cover.DrawSelection(p, CDrawObj::active);
    });
    EXPECT_TRUE(Near(surface.pixel(10, 10), kPhoto));
    EXPECT_TRUE(Near(surface.pixel(49, 89), kPhoto));
    EXPECT_EQ(surface.pixel(50, 50), kWhite);
    EXPECT_EQ(surface.pixel(9, 9), kWhite) << "no handle squares";

    FakeView view;
    cover.FitToView(view);
    EXPECT_EQ(cover.m_position, view.pageRect);
}

// Bitmaps are drawn one pixel per picture pixel from the rectangle's top-left: a 60x60 bitmap in
// (10,10)-(40,30) is cut at column 40 and row 30, and a 10x10 one fills only (10,10)-(20,20).
// FitToView leaves a bitmap where it was. A file holding only the BM signature, or no file, draws
// nothing.
TEST_F(PictureObjectsTest, BitmapIsCopiedOneToOneAndCutAtTheRectangle) {
    ASSERT_TRUE(pagefixture::WriteSolidBmp(Path("large.bmp"), 60, 60, kPhoto));
    ASSERT_TRUE(pagefixture::WriteSolidBmp(Path("small.bmp"), 10, 10, kPhoto));
    ASSERT_TRUE(testenv::WriteFile(Path("noise.bmp"), "BM not really"));

    CDrawBmp large(Path("large.bmp"), RECT{10, 10, 40, 30});
    QImage cut = Render(100, 100, [&](QPainter& p) { large.Draw(p); });
    EXPECT_EQ(cut.pixel(39, 29), kPhoto.rgb());
    EXPECT_EQ(cut.pixel(40, 20), kWhite);
    EXPECT_EQ(cut.pixel(20, 30), kWhite);

    CDrawBmp small(Path("small.bmp"), RECT{10, 10, 40, 30});
    QImage rest = Render(100, 100, [&](QPainter& p) { small.Draw(p); });
    EXPECT_EQ(rest.pixel(19, 19), kPhoto.rgb());
    EXPECT_EQ(rest.pixel(20, 20), kWhite);

    FakeView view;
    small.FitToView(view);
    EXPECT_EQ(small.m_position, (RECT{10, 10, 40, 30}));

    for (const char* name : {"noise.bmp", "missing.bmp"}) {
        CDrawBmp blank(Path(name), RECT{0, 0, 100, 100});
        EXPECT_FALSE(blank.HasPicture());
        EXPECT_EQ(Render(100, 100, [&](QPainter& p) { blank.Draw(p); }), pagefixture::WhiteSurface(100, 100));
    }
}

}  // namespace
