// The view's screen copy: the level a fitted view needs is made first, straight from the
// picture's rows, and equals the full-size screen picture scaled down by block means.
#include <gtest/gtest.h>
#include <tiffio.h>

#include <QPainter>


#include <chrono>
#include <cstdint>
#include <thread>
#include <vector>

#include "editor/app/DisplayCopy.h"
#include "editor/app/OpeningLevel.h"
#include "editor/document/PictureBudget.h"
#include "tests/common/MappedPages.h"
#include "tests/editor/EditorTestImages.h"

using namespace edtest;

namespace {

// Noise in every byte, so that a mean taken over the wrong block shows.
std::unique_ptr<CRaster> NoisyPicture(int w, int h, int bits) {
    auto image = bits == 24 ? std::make_unique<CRaster>(w, h, 24, kImageUnknown) : MakeIndexed(w, h, bits);
    uint32_t noise = 99;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            noise = noise * 1103515245u + 12345u;
            if (bits == 24)
                image->WritePixel(x, y, Bgr(BYTE(noise >> 8), BYTE(noise >> 16), BYTE(noise >> 24)), false);
            else
                image->WritePixelIndex(x, y, BYTE((noise >> 16) % image->ColorsUsed()));
        }
    }
    return image;
}

// The full-size screen picture scaled down by 2^level: each pixel the rounded mean of its block.
QImage ScaledByBlocks(const QImage& full, int level) {
    const int side = 1 << level, count = side * side;
    QImage out(full.width() >> level, full.height() >> level, full.format());
    for (int y = 0; y < out.height(); ++y) {
        for (int x = 0; x < out.width(); ++x) {
            int sum[4] = {};
            for (int dy = 0; dy < side; ++dy) {
                for (int dx = 0; dx < side; ++dx) {
                    const QRgb p = full.pixel(x * side + dx, y * side + dy);
                    sum[0] += qRed(p), sum[1] += qGreen(p), sum[2] += qBlue(p), sum[3] += qAlpha(p);
                }
            }
            const auto mean = [&](int v) { return (v + count / 2) / count; };
            out.setPixel(x, y, qRgba(mean(sum[0]), mean(sum[1]), mean(sum[2]), mean(sum[3])));
        }
    }
    return out;
}

// An LZW page of noise in strips of three rows: its bands of strips never start on a block of
// a level's rows.
void WriteNoisyPage(const std::string& path, uint32_t width, uint32_t height, uint16_t photometric,
                    uint16_t bits, uint16_t samples) {
    TIFF* t = TIFFOpen(path.c_str(), "w");
    ASSERT_NE(t, nullptr);
    TIFFSetField(t, TIFFTAG_IMAGEWIDTH, width);
    TIFFSetField(t, TIFFTAG_IMAGELENGTH, height);
    TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, samples);
    TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, bits);
    TIFFSetField(t, TIFFTAG_PHOTOMETRIC, photometric);
    TIFFSetField(t, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(t, TIFFTAG_COMPRESSION, COMPRESSION_LZW);
    TIFFSetField(t, TIFFTAG_ROWSPERSTRIP, 3u);
    std::vector<uint16_t> map;
    if (photometric == PHOTOMETRIC_PALETTE) {
        map.resize(3 * 256);
        for (uint32_t i = 0; i < map.size(); ++i) map[i] = uint16_t((i * 40961u + 255u) & 0xFFFFu);
        TIFFSetField(t, TIFFTAG_COLORMAP, map.data(), map.data() + 256, map.data() + 512);
    }
    std::vector<uint8_t> line((size_t{width} * samples * bits + 7) / 8);
    uint32_t noise = 5;
    for (uint32_t y = 0; y < height; ++y) {
        for (uint8_t& v : line) {
            noise = noise * 1103515245u + 12345u;
            v = uint8_t(noise >> 24);
        }
        ASSERT_GE(TIFFWriteScanline(t, line.data(), y, 0), 0);
    }
    TIFFClose(t);
}

}  // namespace

// A page opened into a fitted view: the decoder's bands make the level the view shows as they
// finish their rows, and it is the full-size picture scaled, the blocks across two bands too.
TEST(DisplayCopy, TheLevelMadeAsAPageIsDecodedIsTheFullSizePictureScaled) {
    struct Case {
        const char* name;
        uint16_t photometric, bits, samples;
    };
    const std::string path = CasePath("opening.tif");
    for (const Case& c : {Case{"grey 2-bit", PHOTOMETRIC_MINISBLACK, 2, 1}, Case{"grey 8-bit", PHOTOMETRIC_MINISBLACK, 8, 1},
                          Case{"palette 8-bit", PHOTOMETRIC_PALETTE, 8, 1}, Case{"RGB", PHOTOMETRIC_RGB, 8, 3}}) {
        SCOPED_TRACE(c.name);
        // Over 2 MB of rows at 8 bits: several bands where there are cores for them.
        WriteNoisyPage(path, 2003, 1501, c.photometric, c.bits, c.samples);
        COpeningLevel opening(QSize(500, 400));
        std::string reason;
        const auto picture = LoadPictureForEditing(path, kImageTiff, reason, &opening);
        ASSERT_NE(picture, nullptr) << reason;
        const std::vector<QImage> levels = opening.TakeLevels(*picture);
        // A quarter of the size fits 500 x 400: each pixel the mean of a 4 x 4 block.
        ASSERT_EQ(levels.size(), 3u);
        const QImage want = ScaledByBlocks(ScreenPixels(*picture), 2);
        ASSERT_EQ(levels.back().size(), want.size());
        int wrong = 0;
        for (int y = 0; y < want.height(); ++y)
            for (int x = 0; x < want.width(); ++x)
                wrong += (levels.back().pixel(x, y) & 0xFFFFFF) != (want.pixel(x, y) & 0xFFFFFF);
        EXPECT_EQ(wrong, 0);
    }
}

TEST(DisplayCopy, EachLevelIsTheFullSizePictureScaled) {
    struct Case {
        const char* name;
        int bits;
        bool keyed;
        int greyFirst = 0, greyStep = 0;  // four evenly spaced greys, the rest of the palette black
        bool pastGreys = false;           // and one pixel of an index past them
    };
    const Case cases[] = {{"true colour", 24, false}, {"true colour, a see-through colour", 24, true},
                          {"256 colours", 8, false},  {"256 greys", 8, false},
                          {"16 colours, a see-through colour", 4, true},
                          {"two colours", 1, false},
                          {"a 2-bit grey page's four greys", 8, false, 0, 85},
                          {"four greys, white first", 8, false, 255, -85},
                          {"four greys and an index past them", 8, false, 0, 85, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Sizes no power of two divides: the blocks at the edges are whole ones.
        const auto picture = NoisyPicture(203, 157, c.bits);
        if (std::string(c.name) == "256 greys")
            picture->MakeGrayPalette();
        if (c.greyStep != 0) {
            for (uint32_t i = 0; i < picture->ColorsUsed(); ++i) {
                const BYTE v = BYTE(i < 4 ? c.greyFirst + c.greyStep * int(i) : 0);
                picture->SetPaletteEntry(i, Bgr(v, v, v));
            }
            for (int y = 0; y < picture->Height(); ++y)
                for (int x = 0; x < picture->Width(); ++x)
                    picture->WritePixelIndex(x, y, BYTE(picture->ReadPixelIndex(x, y) % 4));
            if (c.pastGreys)
                picture->WritePixelIndex(100, 100, 9);
        }
        if (c.keyed) {
            picture->SetTransparentIndex(c.bits == 24 ? 0 : 3);
            if (c.bits == 24)
                picture->WritePixel(5, 5, picture->TransparentColor(), false);
        }
        const QImage full = ScreenPixels(*picture);
        for (int level : {1, 2, 3}) {
            SCOPED_TRACE(level);
            const QImage made = ScreenLevel(*picture, level);
            const QImage want = ScaledByBlocks(full, level);
            ASSERT_EQ(made.size(), want.size());
            int wrong = 0;
            for (int y = 0; y < want.height(); ++y)
                for (int x = 0; x < want.width(); ++x)
                    wrong += made.pixel(x, y) != want.pixel(x, y);
            EXPECT_EQ(wrong, 0);
        }
    }
}

// A view fitted to a large picture holds only the level it draws: no full-size copy first.
TEST(DisplayCopy, AFittedDrawMakesOnlyTheLevelItShows) {
    const auto picture = NoisyPicture(1600, 1200, 24);
    CDisplayCopy copy;
    QImage window(400, 300, QImage::Format_RGB32);
    QPainter painter(&window);
    copy.Draw(painter, *picture, QRectF(0, 0, 400, 300), window.rect());
    // At a quarter of the size each window pixel is the mean of a 4 x 4 block: level 2.
    const QImage level = ScreenLevel(*picture, 2);
    EXPECT_EQ(copy.MemoryBytes(), size_t(level.sizeInBytes()));
    // The draw shows that level: a pixel of the window is its pixel.
    painter.end();
    EXPECT_EQ(window.pixel(10, 20) & 0xFFFFFF, level.pixel(10, 20) & 0xFFFFFF);
}

// At 1:1 and closer a draw converts only the part of the picture it shows: no full-size copy is
// made, and each pixel shown is the full-size screen picture's.
TEST(DisplayCopy, ADrawAtOneToOneOrCloserConvertsOnlyThePartShown) {
    for (const int bits : {24, 8}) {
        SCOPED_TRACE(bits);
        const auto picture = NoisyPicture(1600, 1200, bits);
        const QImage full = ScreenPixels(*picture);
        for (const int zoom : {1, 2}) {
            SCOPED_TRACE(zoom);
            CDisplayCopy copy;
            QImage window(400, 300, QImage::Format_RGB32);
            const QPoint scroll(501, 303);  // the picture's top left lies above and left of the window
            QPainter painter(&window);
            copy.Draw(painter, *picture, QRectF(-scroll.x(), -scroll.y(), 1600 * zoom, 1200 * zoom), window.rect());
            painter.end();
            EXPECT_LT(copy.MemoryBytes(), size_t(full.sizeInBytes()) / 4);
            int wrong = 0;
            for (int y = 0; y < window.height(); ++y)
                for (int x = 0; x < window.width(); ++x)
                    wrong += (window.pixel(x, y) & 0xFFFFFF) !=
                             (full.pixel((x + scroll.x()) / zoom, (y + scroll.y()) / zoom) & 0xFFFFFF);
            EXPECT_EQ(wrong, 0);
        }
    }
}

// The memory a draw at 1:1 converts the part shown in is made beforehand at the view's size,
// its pages mapped by a worker, and the draw converts in it (a see-through picture's part too)
// instead of faulting in fresh memory on the window's thread.
TEST(DisplayCopy, ADrawAtOneToOneConvertsInThePartMemoryReservedForIt) {
    for (const bool seeThrough : {false, true}) {
        SCOPED_TRACE(seeThrough);
        const auto picture = NoisyPicture(1600, 1200, 8);
        if (seeThrough)
            picture->SetTransparentIndex(3);
        CDisplayCopy copy;
        copy.ReservePart(QSize(1284, 1028));
        const QImage& reserved = copy.PartBuffer();
        ASSERT_FALSE(reserved.isNull());
        size_t pages = 0;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (testenv::MappedPages(reserved, pages) < pages && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        EXPECT_EQ(testenv::MappedPages(reserved, pages), pages) << "of " << pages << " pages";

        const uchar* bits = reserved.constBits();
        QImage window(400, 300, QImage::Format_RGB32);
        QPainter painter(&window);
        copy.Draw(painter, *picture, QRectF(-501, -303, 1600, 1200), window.rect());
        painter.end();
        EXPECT_EQ(copy.PartBuffer().constBits(), bits) << "the draw made memory of its own";
        const QImage full = ScreenPixels(*picture);
        EXPECT_EQ(window.pixel(7, 9) & 0xFFFFFF, full.pixel(508, 312) & 0xFFFFFF);
    }
}

// A zoom out after the fitted draw halves the level at hand, down as many levels as it goes,
// each pixel the rounded mean of four of the level above; every level is in the screen's own
// pixels, a grey page's too.
TEST(DisplayCopy, ASmallerLevelIsTheLevelAtHandHalved) {
    const auto halved = [](const QImage& from) {
        QImage half(from.width() / 2, from.height() / 2, QImage::Format_RGB32);
        for (int y = 0; y < half.height(); ++y) {
            for (int x = 0; x < half.width(); ++x) {
                const QRgb p[4] = {from.pixel(2 * x, 2 * y), from.pixel(2 * x + 1, 2 * y), from.pixel(2 * x, 2 * y + 1),
                                   from.pixel(2 * x + 1, 2 * y + 1)};
                int r = 2, g = 2, b = 2;
                for (const QRgb c : p) r += qRed(c), g += qGreen(c), b += qBlue(c);
                half.setPixel(x, y, qRgb(r / 4, g / 4, b / 4));
            }
        }
        return half;
    };
    for (const bool grey : {true, false}) {
        SCOPED_TRACE(grey ? "grey" : "colour");
        auto picture = NoisyPicture(64, 48, grey ? 8 : 24);
        if (grey)
            picture->MakeGrayPalette();
        CDisplayCopy copy;
        QImage window(64, 48, QImage::Format_RGB32);
        QPainter painter(&window);
        copy.Draw(painter, *picture, QRectF(0, 0, 32, 24), window.rect());
        const QImage larger = ScreenLevel(*picture, 1);
        EXPECT_EQ(larger.format(), QImage::Format_RGB32);
        EXPECT_EQ(copy.MemoryBytes(), size_t(larger.sizeInBytes()));
        // Two levels down at once: level 2 is made on the way.
        copy.Draw(painter, *picture, QRectF(0, 0, 8, 6), window.rect());
        painter.end();
        const QImage want = halved(halved(larger));
        int wrong = 0;
        for (int y = 0; y < 6; ++y)
            for (int x = 0; x < 8; ++x) wrong += (window.pixel(x, y) & 0xFFFFFF) != (want.pixel(x, y) & 0xFFFFFF);
        EXPECT_EQ(wrong, 0);
    }
}

// While a zoom's level is made on a worker, a draw that needs it makes none of its own: it shows
// the nearest level at hand, scaled, or with none at hand draws nothing; the level given later
// is the one the draws use.
TEST(DisplayCopy, WhileALevelIsMadeElsewhereADrawMakesNoneOfItsOwn) {
    auto picture = NoisyPicture(64, 48, 24);
    CDisplayCopy copy;
    QImage window(64, 48, QImage::Format_RGB32);
    window.fill(Qt::black);
    QPainter painter(&window);
    EXPECT_FALSE(copy.LargeLevelToMake(*picture, 32)) << "a small picture's level is made where it is drawn";
    copy.SetStandIn(true);
    copy.Draw(painter, *picture, QRectF(0, 0, 32, 24), window.rect());
    EXPECT_EQ(copy.MemoryBytes(), 0u);
    EXPECT_EQ(window.pixel(3, 3), qRgb(0, 0, 0)) << "nothing drawn";

    const QImage smallest = ScreenLevel(*picture, 3);
    copy.Provide(*picture, 3, smallest);
    copy.Draw(painter, *picture, QRectF(0, 0, 32, 24), window.rect());
    EXPECT_EQ(copy.MemoryBytes(), size_t(smallest.sizeInBytes())) << "the smaller level stands in";
    EXPECT_NE(window.pixel(3, 3), qRgb(0, 0, 0));


    const QImage wanted = ScreenLevel(*picture, 1);
    copy.Provide(*picture, 1, wanted);
    copy.SetStandIn(false);
    copy.Draw(painter, *picture, QRectF(0, 0, 32, 24), window.rect());
    painter.end();
    EXPECT_EQ(copy.MemoryBytes(), size_t(smallest.sizeInBytes() + wanted.sizeInBytes()));
    EXPECT_EQ(window.pixel(5, 7), wanted.pixel(5, 7));
}

// Which level a draw would make by a pass over a large picture, left to a worker: one from the
// rows with nothing at hand, one halved from a large level at hand; none when a level at hand is
// small to halve, or the level itself is at hand, or the zoom converts the part shown.
TEST(DisplayCopy, ALevelThatTakesAPassOverALargePictureIsLeftToAWorker) {
    auto picture = NoisyPicture(2048, 1024, 24);
    ASSERT_TRUE(CDisplayCopy::IsLarge(*picture));
    CDisplayCopy copy;
    std::optional<CDisplayCopy::LargeLevel> job = copy.LargeLevelToMake(*picture, 512);
    ASSERT_TRUE(job);
    EXPECT_EQ(job->index, 2);
    EXPECT_EQ(job->from, -1);
    EXPECT_FALSE(copy.LargeLevelToMake(*picture, 2048)) << "at 1:1 only the part shown is converted";

    copy.Provide(*picture, 0, ScreenLevel(*picture, 0));
    job = copy.LargeLevelToMake(*picture, 512);
    ASSERT_TRUE(job) << "halving the full-size copy is a pass over the whole picture";
    EXPECT_EQ(job->from, 0);
    const QImage made = CDisplayCopy::MakeLevel(*picture, *job);
    EXPECT_EQ(made.size(), QSize(512, 256));
    EXPECT_EQ(made.pixel(100, 50), ScreenLevel(*picture, 2).pixel(100, 50));
    copy.Provide(*picture, 2, made);
    EXPECT_FALSE(copy.LargeLevelToMake(*picture, 512)) << "at hand";
    EXPECT_FALSE(copy.LargeLevelToMake(*picture, 256)) << "halved from a small level at hand";
}
