/*
 * Tests the packed DIB helpers end to end. They read BMP bytes of many header layouts and bit
 * depths into a single block that holds the header followed by the bits, answer header queries,
 * save back to a BMP file, and refuse damaged or truncated input. They also expand run-length
 * coded rows, read a BMP straight into top-down RGB, draw onto a Qt surface, and build DIBs from
 * Qt images. Most checks compare pixels with the colour the BMP fixtures give for each position,
 * so a flipped row order, a wrong palette or padding read as pixels shows up at once.
 */
#include "core/image/DibHelpers.h"
#include "core/image/PackedDib.h"
#include "core/image/PackedDibFile.h"
#include "tests/common/TestEnvironment.h"
#include "tests/core/BmpFixtures.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QPainter>

namespace {

using bmpfixture::Layout;

// A falsy result means ReadDibBytes refused the bytes.
PackedDib FromString(const std::string& bytes) {
    return ReadDibBytes(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

// Masks off the top byte so that pixels compare as 0xRRGGBB whatever the image format keeps there.
uint32_t PixelOf(const QImage& image, int x, int y) { return image.pixel(x, y) & 0xFFFFFF; }

struct LayoutCase {
    const char* name;
    Layout layout;
};

// Parameterised over the layout list below; each case's name becomes the suffix of the test name.
class BmpLayouts : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(BmpLayouts, ReadsEveryPixelUpright) {
    const Layout& layout = GetParam().layout;
    // At 24 bits a row holds 13 × 3 = 39 bytes and is stored as 40; at 4 bits its 52 bits round up
    // to 8 bytes.
    const int width = 13, height = 5;  // odd width: rows carry padding at every depth
    PackedDib dib = FromString(bmpfixture::MakeBmp(layout, width, height));
    ASSERT_TRUE(dib);
    // Core (12), V4 (108) and V5 (124) headers all come back with a 40-byte header, so the DIB
    // always carries an info header after reading.
    EXPECT_EQ(GetDibHeaderSize(dib), 40u);
    EXPECT_EQ(GetDibWidth(dib), width);
    EXPECT_EQ(GetDibHeight(dib), height);
    // The image rows run from top to bottom, and each pixel is compared with the colour for that
    // upright position, so bottom-up and top-down files must agree.
    QImage image = DibToImage(dib);
    ASSERT_FALSE(image.isNull());
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            ASSERT_EQ(PixelOf(image, x, y), bmpfixture::ExpectedColor(layout, x, y))
                << "pixel " << x << "," << y;
        }
    }
}

// Each case gives a header size and a bit depth; the further fields mark top-down rows, bit-field
// masks and a moved pixel offset, as the case names show.
INSTANTIATE_TEST_SUITE_P(
    PackedDib, BmpLayouts,
    ::testing::Values(LayoutCase{"bits1", {40, 1}}, LayoutCase{"bits4", {40, 4}},
                      LayoutCase{"bits8", {40, 8}}, LayoutCase{"bits16", {40, 16}},
                      LayoutCase{"bits24", {40, 24}}, LayoutCase{"bits32", {40, 32}},
                      LayoutCase{"core8", {12, 8}}, LayoutCase{"core24", {12, 24}},
                      LayoutCase{"topDown24", {40, 24, true}}, LayoutCase{"topDown4", {40, 4, true}},
                      LayoutCase{"v4bitfields565", {108, 16, false, true}},
                      LayoutCase{"v5bitfields32TopDown", {124, 32, true, true}},
                      LayoutCase{"infoBitfields565", {40, 16, false, true}},
                      LayoutCase{"v5bits8", {124, 8}},
                      LayoutCase{"pixelOffsetHonoured", {40, 24, false, false, 10}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PackedDib, HeaderQueriesFollowTheLayout) {
    PackedDib eight = CreateDib(200, 80, 8);
    ASSERT_TRUE(eight);
    // An 8-bit DIB has 2^8 = 256 colours of 4 bytes each, so its table takes 1024 bytes; at 24
    // bits there is no table and the bits start right after the 40-byte header.
    EXPECT_EQ(GetDibColorCount(eight), 256);
    EXPECT_EQ(GetDibPaletteSize(eight), 1024u);
    PackedDib rgb = CreateDib(3, 2, 24);
    EXPECT_EQ(GetDibColorCount(rgb), 0);
    EXPECT_EQ(GetDibPaletteSize(rgb), 0u);
    EXPECT_EQ(GetDibBits(rgb), rgb.Data() + 40);
    // A row of 3 pixels × 3 bytes = 9 bytes is rounded up to a multiple of 4, giving 12.
    EXPECT_EQ(GetDibRowLength(rgb), 12u);

    // Copy gives a separate buffer of the same size.
    PackedDib copy = rgb.Copy();
    ASSERT_TRUE(copy);
    EXPECT_NE(copy.Data(), rgb.Data());
    EXPECT_EQ(copy.Size(), rgb.Size());
}

TEST(PackedDib, SavedFileHasTheDocumentedLayoutAndReadsBack) {
    PackedDib dib = CreateDib(3, 2, 24);
    uint8_t* bits = GetDibBits(dib);
    // Rows are stored bottom-up in BGR order, so the top row starts at byte 12, and its third
    // pixel's red sits at 12 + 2 × 3 + 2 = 20.
    bits[0] = 0x11;  // bottom-left pixel's blue
    bits[12 + 8] = 0x77;  // top-right pixel's red
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(SaveDibFile(dib, buffer));
    const QByteArray& file = buffer.data();
    // 14-byte file header + 40-byte info header + 2 rows × 12 bytes = 78; the pixel offset stored
    // at byte 10 is 14 + 40 = 54.
    ASSERT_EQ(file.size(), 78);
    EXPECT_EQ(file.left(2), "BM");
    EXPECT_EQ(static_cast<uint8_t>(file[10]), 54);

    PackedDib back = ReadDibBytes(reinterpret_cast<const uint8_t*>(file.constData()), file.size());
    ASSERT_TRUE(back);
    EXPECT_EQ(GetDibBits(back)[0], 0x11);
    EXPECT_EQ(GetDibBits(back)[20], 0x77);
}

TEST(PackedDib, RejectsMalformedFilesWithoutReadingPastThem) {
    std::string good = bmpfixture::MakeBmp({40, 8}, 9, 4);
    std::vector<std::pair<const char*, std::string>> cases;
    std::string notBm = good;
    notBm[1] = 'A';
    cases.push_back({"BA signature", notBm});
    cases.push_back({"header only", good.substr(0, 30)});
    cases.push_back({"rows cut short", good.substr(0, good.size() - 1)});
    std::string hugeWidth = good;
    // Byte 21 is the top byte of the little-endian width stored at offset 18; 0x40 there adds 2^30
    // to the width.
    hugeWidth[18 + 3] = 0x40;  // width 2^30 + 9
    cases.push_back({"huge width", hugeWidth});
    std::string hugeTable = good;
    // biClrUsed sits at offset 46; 0x7F in its top byte asks for more than two billion palette
    // entries.
    hugeTable[46 + 3] = 0x7F;  // biClrUsed far beyond the file
    cases.push_back({"huge colour count", hugeTable});
    std::string offsetBeyond = good;
    // Byte 12 is the third byte of the pixel offset stored at 10; it adds 0x10 × 65536 = 1048576
    // to the offset, far past the end of the file.
    offsetBeyond[10 + 2] = 0x10;  // pixel offset past the end
    cases.push_back({"pixel offset past the end", offsetBeyond});
    std::string oddHeader = good;
    // Offset 14 holds the header size, which becomes 20, a size the reader does not know.
    oddHeader[14] = 20;
    cases.push_back({"unknown header size", oddHeader});
    std::string zeroHeight = good;
    // The low byte of the height at offset 22 is set to 0, so the height 4 becomes 0.
    zeroHeight[22] = 0;
    cases.push_back({"zero height", zeroHeight});
    std::string rle = bmpfixture::MakeBmp({40, 24}, 9, 4);
    // Offset 30 holds the compression; 1 there asks for RLE8 on 24-bit pixels.
    rle[30] = 1;
    cases.push_back({"RLE8 at 24 bits", rle});
    for (const auto& [name, bytes] : cases) {
        EXPECT_FALSE(FromString(bytes)) << name;
        // Every case is also cut every seventh byte, and each of these prefixes must be refused as
        // well.
        for (size_t cut = 0; cut < bytes.size(); cut += 7) {
            EXPECT_FALSE(FromString(bytes.substr(0, cut))) << name << " cut at " << cut;
        }
    }
}

// A BMP of 16 grey levels whose rows are run-length coded.
std::string RunLengthBmp(int bits, int width, int height, const std::string& runs) {
    std::string s = bmpfixture::MakeBmp({40, static_cast<unsigned>(bits)}, width, height);
    // The coded runs replace the fixture's rows after the 14-byte file header, the 40-byte info
    // header and a 16-entry table of 4 bytes, 118 bytes in all.
    const size_t pixels = 14 + 40 + 16 * 4;
    s.resize(pixels);
    s += runs;
    // The compression field at offset 30 gets 1 for RLE8 and 2 for RLE4.
    s[30] = static_cast<char>(bits == 8 ? 1 : 2);
    return s;
}

TEST(PackedDib, RunLengthRowsAreExpanded) {
    // 8 bits, 4 × 3, bottom line first: a run; literals then a run; a skip then a run.
    const std::string rle8("\x04\x02\x00\x00"
                           "\x00\x03\x01\x03\x05\x00\x01\x07\x00\x00"
                           "\x00\x02\x01\x00\x02\x04\x00\x01",
                           22);
    PackedDib dib = FromString(RunLengthBmp(8, 4, 3, rle8));
    ASSERT_TRUE(dib);
    ASSERT_EQ(GetDibBitCount(dib), 8);
    const uint8_t* bits = GetDibBits(dib);
    const uint8_t expected8[3][4] = {{2, 2, 2, 2}, {1, 3, 5, 7}, {0, 4, 4, 0}};
    // Each 8-bit row of 4 pixels is exactly 4 bytes with no padding, bottom row first.
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x) EXPECT_EQ(bits[y * 4 + x], expected8[y][x]) << x << "," << y;

    // 4 bits, 5 × 2: a run of alternating nibbles, then three literal nibbles.
    const std::string rle4("\x05\x12\x00\x00\x00\x03\x34\x50\x00\x01", 10);
    PackedDib four = FromString(RunLengthBmp(4, 5, 2, rle4));
    ASSERT_TRUE(four);
    const uint8_t* nibbles = GetDibBits(four);
    EXPECT_EQ(nibbles[0], 0x12);
    EXPECT_EQ(nibbles[1], 0x12);
    EXPECT_EQ(nibbles[2], 0x10);
    EXPECT_EQ(nibbles[4], 0x34);
    EXPECT_EQ(nibbles[5], 0x50);

    // Runs past the picture's edges or cut short never write or read outside.
    const std::string wild("\xFF\x01\x00\x02\xFF\xFF\x00\xFF\x01", 9);
    std::string file = RunLengthBmp(8, 4, 3, wild);
    // Every prefix from one byte of runs up to the whole file is read; the results are ignored, so
    // each read only has to return.
    for (size_t cut = 14 + 40 + 64 + 1; cut <= file.size(); ++cut) FromString(file.substr(0, cut));
}

TEST(PackedDib, ReadBmpToRgbGivesTopDownRgbAndSkipsPadding) {
    const uint32_t pixels[10] = {0x010203, 0x040506, 0x070809, 0x0A0B0C, 0x0D0E0F,
                                 0x101112, 0x131415, 0x161718, 0x191A1B, 0x1C1D1E};
    std::string path = testenv::MakeTempFolder() + "/five.bmp";
    ASSERT_TRUE(testenv::WriteFile(path, bmpfixture::MakeBmp24(5, 2, pixels)));
    // Both values start at 7 so that an overwrite is visible on success and on failure alike.
    UINT w = 7, h = 7;
    RgbBuffer rgb = ReadBmpToRgb(path, w, h);
    ASSERT_TRUE(rgb);
    ASSERT_EQ(w, 5u);
    ASSERT_EQ(h, 2u);
    for (int i = 0; i < 10; ++i) {
        // Each pixel arrives as three bytes R, G, B, top row first and without padding: 5 × 3 = 15
        // bytes per row, where the file stores 16.
        uint32_t got = (rgb[i * 3] << 16) | (rgb[i * 3 + 1] << 8) | rgb[i * 3 + 2];
        EXPECT_EQ(got, pixels[i]) << i;
    }
    EXPECT_FALSE(ReadBmpToRgb(path + ".missing", w, h));
    // A missing file gives a falsy buffer and sets the width to 0.
    EXPECT_EQ(w, 0u);
}

TEST(PackedDib, DrawsStraightFromItsRowsUprightAndScaled) {
    Layout layout{40, 24};
    PackedDib dib = FromString(bmpfixture::MakeBmp(layout, 20, 8));
    ASSERT_FALSE(DibRowsAsImage(dib).isNull());  // 24-bit rows are wrapped, not copied
    // The wrapped image points at the DIB's own row memory.
    EXPECT_EQ(DibRowsAsImage(dib).constBits(), GetDibBits(dib));

    QImage surface(40, 30, QImage::Format_RGB32);
    surface.fill(Qt::black);
    {
        QPainter painter(&surface);
        // 1:1 part: picture lines 2..5 and columns 4..13 land at (10, 20).
        EXPECT_EQ(DrawDib(painter, QRect(10, 20, 10, 4), dib, QRect(4, 2, 10, 4), false), 4);
    }
    // Each of the 10 × 4 target pixels must hold the source pixel at the same offset from (4, 2),
    // with rows upright; the 4 returned above is the number of source lines drawn.
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 10; ++x) {
            ASSERT_EQ(PixelOf(surface, 10 + x, 20 + y), bmpfixture::ExpectedColor(layout, 4 + x, 2 + y))
                << x << "," << y;
        }
    }
    QImage doubled(40, 16, QImage::Format_RGB32);
    {
        QPainter painter(&doubled);
        // The 20 × 8 source doubled onto 40 × 16: target (7, 5) maps to source (3, 2) by halving
        // and dropping the remainder, and the far corner (39, 15) maps to (19, 7).
        DrawDib(painter, QRect(0, 0, 40, 16), dib, QRect(0, 0, 20, 8), false);
    }
    EXPECT_EQ(PixelOf(doubled, 0, 0), bmpfixture::ExpectedColor(layout, 0, 0));
    EXPECT_EQ(PixelOf(doubled, 39, 15), bmpfixture::ExpectedColor(layout, 19, 7));
    EXPECT_EQ(PixelOf(doubled, 7, 5), bmpfixture::ExpectedColor(layout, 3, 2));
}

TEST(PackedDib, OneToOneDrawsMatchWhateverPathTheyTake) {
    // Straight row copies (plain surface, a shift, an edge cut off) and painted draws (clipped,
    // half transparent surface format) must put the same pixels in the same places.
    Layout layout{40, 32};
    PackedDib dib = FromString(bmpfixture::MakeBmp(layout, 20, 8));
    auto expectedAt = [&](const QImage& surface, QPoint origin) {
        for (int y = 0; y < surface.height(); ++y) {
            for (int x = 0; x < surface.width(); ++x) {
                QPoint p(x - origin.x(), y - origin.y());
                // Pixels outside the picture's 20 × 8 rectangle, once shifted by the origin, must
                // stay black.
                uint32_t want = QRect(0, 0, 20, 8).contains(p) ? bmpfixture::ExpectedColor(layout, p.x(), p.y()) : 0;
                if ((surface.pixel(x, y) & 0xFFFFFF) != want) return testing::AssertionFailure() << x << "," << y;
            }
        }
        return testing::AssertionSuccess();
    };
    // Variant 0 draws at (2, 1); 1 translates the painter by one column and draws at x 2, so
    // pixels land at x 3; 2 draws at x 9, so 5 columns fall off the 24-wide surface; 3 uses a
    // 3-byte surface format with a clip set.
    for (int variant = 0; variant < 4; ++variant) {
        QImage surface(24, 10, variant == 3 ? QImage::Format_RGB888 : QImage::Format_RGB32);
        surface.fill(Qt::black);
        QPainter painter(&surface);
        QPoint origin(variant == 2 ? 9 : 2, 1);
        if (variant == 1) painter.translate(1, 0), origin = QPoint(3, 1);
        if (variant == 3) painter.setClipRect(0, 0, 24, 10);
        DrawDib(painter, QRect(variant == 1 ? 2 : origin.x(), 1, 20, 8), dib, QRect(0, 0, 20, 8), false);
        painter.end();
        EXPECT_TRUE(expectedAt(surface, origin)) << "variant " << variant;
    }
}

TEST(PackedDib, BitmapAndCaptureMakeBottomUpDibs) {
    QImage bitmap(10, 10, QImage::Format_RGB32);
    bitmap.fill(QColor(0x20, 0x40, 0x60));
    bitmap.setPixel(0, 0, qRgb(0xFF, 0, 0));
    PackedDib dib = BitmapToDib(bitmap, BI_RGB, 24);
    ASSERT_TRUE(dib);
    // 10 pixels × 3 bytes = 30, padded to 32, times 10 rows gives 320.
    EXPECT_EQ(GetDibRowLength(dib) * GetDibHeight(dib), 320u);
    // Bottom-up storage puts the image's top row last, at 9 × 32; pixels are stored as BGR, so red
    // is at index 2.
    const uint8_t* topLeft = GetDibBits(dib) + 9 * 32;
    EXPECT_EQ(topLeft[2], 0xFF);
    EXPECT_EQ(topLeft[0], 0);
    // Bit fields with 24 bits per pixel are refused.
    EXPECT_FALSE(BitmapToDib(bitmap, BI_BITFIELDS, 24));

    // A 3 × 2 part taken from the top-left corner, whose first pixel is the red one.
    PackedDib part = CaptureDcToDib(bitmap, 0, 0, 3, 2);
    ASSERT_TRUE(part);
    EXPECT_EQ(GetDibWidth(part), 3);
    EXPECT_EQ(GetDibBitCount(part), 24);
    EXPECT_EQ(PixelOf(DibToImage(part), 0, 0), 0xFF0000u);
}

}  // namespace
