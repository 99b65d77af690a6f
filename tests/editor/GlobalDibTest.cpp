/*
 * Tests for moving pictures in and out of packed DIB blocks, the clipboard's layout, through
 * CRaster's CopyToGlobal and CreateFromGlobal. DibBuilder lays out such a block by hand: a header
 * of chosen size, depth and compression, then optional masks, a colour table and raw rows. Read
 * hands CreateFromGlobal a copy of those bytes. The cases cover round trips, how the resolution is
 * read, 16- and 32-bit and newer headers, truncated or inconsistent blocks, and run-length rows.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "EffectTestImages.h"
#include "editor/image/Raster.h"
#include "platform/ByteOrder.h"

using namespace effecttest;

namespace {

// A packed DIB as another program would put it on the clipboard.
struct DibBuilder {
    uint32_t headerSize = 40;
    int32_t width = 2, height = 2;
    uint16_t bits = 32;
    uint32_t compression = BI_RGB;
    uint32_t colours = 0;
    int32_t pelsPerMetre = 0;
    std::vector<uint32_t> masks;  // written after a 40-byte header, inside a larger one
    std::vector<uint8_t> palette;
    std::vector<uint8_t> rows;

    std::vector<uint8_t> Build() const {
        // The block starts zero-filled, so header fields never written, such as the image size at
        // offset 20 and the important-colour count at 36, stay 0.
        std::vector<uint8_t> out(headerSize, 0);
        le::Write32(out.data(), headerSize);
        le::Write32(out.data() + 4, uint32_t(width));
        le::Write32(out.data() + 8, uint32_t(height));
        le::Write16(out.data() + 12, 1);
        le::Write16(out.data() + 14, bits);
        le::Write32(out.data() + 16, compression);
        le::Write32(out.data() + 24, uint32_t(pelsPerMetre));
        le::Write32(out.data() + 28, uint32_t(pelsPerMetre));
        le::Write32(out.data() + 32, colours);
        // With a header of 52 bytes or more the masks fill offsets 40, 44 and 48 inside it; with
        // the plain 40-byte header they follow it. For example, 16-bit bit fields give a 40-byte
        // header, 12 bytes of masks, then the rows at offset 52.
        for (size_t i = 0; i < masks.size(); ++i) {
            if (headerSize >= 52) {
                le::Write32(out.data() + 40 + 4 * i, masks[i]);
            } else {
                uint8_t word[4];
                le::Write32(word, masks[i]);
                out.insert(out.end(), word, word + 4);
            }
        }
        out.insert(out.end(), palette.begin(), palette.end());
        out.insert(out.end(), rows.begin(), rows.end());
        return out;
    }
};

bool Read(CRaster& image, const std::vector<uint8_t>& block) {
    // An exact-size heap copy, so that a read past the end is caught by the address checker.
    std::unique_ptr<uint8_t[]> copy(new uint8_t[std::max<size_t>(block.size(), 1)]);
    if (!block.empty())
        std::memcpy(copy.get(), block.data(), block.size());
    return image.CreateFromGlobal(copy.get(), block.size());
}

}  // namespace

TEST(GlobalDib, CopyAndReadBackKeepPixelsPaletteAndResolution) {
    // Indexed depths get a grey palette entry 1 and every byte 0x11; 24 bits gets the gradient.
    // Only the horizontal resolution is set, and the vertical one is expected back at 96.
    for (int bits : {1, 4, 8, 24}) {
        CRaster image(5, 3, bits, kImageBmp);
        if (bits < 24) {
            image.SetPaletteEntry(1, Bgr(1, 2, 3));
            image.FillBytes(0x11);
        } else {
            MakeGradient(image, 5, 3);
        }
        image.SetHorizontalDpi(300);
        const PackedDib block = image.CopyToGlobal();
        ASSERT_FALSE(block.IsNull()) << bits;
        EXPECT_EQ(block.Size(), image.DibSize());
        CRaster back;
        ASSERT_TRUE(back.CreateFromGlobal(block.Data(), block.Size())) << bits;
        EXPECT_EQ(back.BitCount(), bits);
        EXPECT_EQ(Pixels(back), Pixels(image)) << bits;
        EXPECT_EQ(back.HorizontalDpi(), 300);
        EXPECT_EQ(back.VerticalDpi(), 96);
    }
    // A raster with no picture gives a null block.
    CRaster empty;
    EXPECT_TRUE(empty.CopyToGlobal().IsNull());
}

// The clipboard's resolution becomes dots per inch only when it is one a picture can have.
TEST(GlobalDib, ResolutionOutsideTheSaneRangeIsIgnored) {
    const struct {
        int32_t pelsPerMetre;
        int32_t dpi;
    } cases[] = {{11811, 300}, {0, 96}, {-5, 96}, {0x7FFFFFFF, 96}, {10, 96}, {3937007, 100000}};
    for (const auto& c : cases) {
        DibBuilder dib;
        dib.pelsPerMetre = c.pelsPerMetre;
        // 2 x 2 pixels at 4 bytes each.
        dib.rows = std::vector<uint8_t>(16, 7);
        CRaster image;
        ASSERT_TRUE(Read(image, dib.Build())) << c.pelsPerMetre;
        EXPECT_EQ(image.HorizontalDpi(), c.dpi) << c.pelsPerMetre;
        EXPECT_EQ(image.VerticalDpi(), c.dpi) << c.pelsPerMetre;
        // Even when the value is ignored, the stored header ends up with a positive resolution.
        EXPECT_GT(image.Header().biXPelsPerMeter, 0) << c.pelsPerMetre;
    }
}

TEST(GlobalDib, ReadsThirtyTwoAndSixteenBitsAndNewerHeaders) {
    // Two pixels a row, bottom row first: blue, green, red and a fourth byte.
    DibBuilder plain;
    // The first 8 bytes are the bottom row, so the expected top row starts with 7, 8, 9.
    plain.rows = {1, 2, 3, 99, 4, 5, 6, 99, 7, 8, 9, 99, 10, 11, 12, 99};
    DibBuilder v5 = plain;
    v5.headerSize = 124;
    v5.compression = BI_BITFIELDS;
    v5.masks = {0x00FF0000, 0x0000FF00, 0x000000FF};
    v5.height = -2;  // top-down: the first row is the top one
    DibBuilder v4 = v5;
    v4.headerSize = 108;
    v4.height = 2;
    // 16 bits 5-6-5 with masks after the header: white, pure red; black, pure blue.
    DibBuilder bitfields;
    bitfields.bits = 16;
    bitfields.compression = BI_BITFIELDS;
    bitfields.masks = {0xF800, 0x07E0, 0x001F};
    // Rows of two 2-byte pixels need no padding. Bottom row: 0xFFFF white, 0xF800 red; top row:
    // 0x0000 black, 0x001F blue. A 5-bit 31 reads as 248 and a 6-bit 63 as 252.
    bitfields.rows = {0xFF, 0xFF, 0x00, 0xF8, 0x00, 0x00, 0x1F, 0x00};
    // 16 bits without masks are 5-5-5.
    DibBuilder rgb555 = bitfields;
    rgb555.compression = BI_RGB;
    rgb555.masks.clear();
    // 0x7FFF is white and 0x7C00 red, so green also reads as 248.
    rgb555.rows = {0xFF, 0x7F, 0x00, 0x7C, 0x00, 0x00, 0x1F, 0x00};
    // An 8-bit picture with a short colour table of two entries.
    DibBuilder shortTable;
    shortTable.bits = 8;
    shortTable.colours = 2;
    // Entry 0 is (9, 8, 7) and entry 1 is (1, 2, 3). Each 2-pixel row is padded to 4 bytes. The
    // bottom row is indices 0 then 1, and the top row 1 then 0.
    shortTable.palette = {9, 8, 7, 0, 1, 2, 3, 0};
    shortTable.rows = {0, 1, 0, 0, 1, 0, 0, 0};

    struct Case {
        const char* name;
        DibBuilder dib;
        std::vector<int> pixels;  // blue, green, red, top row first
    };
    const Case cases[] = {
        {"32 bits", plain, {7, 8, 9, 10, 11, 12, 1, 2, 3, 4, 5, 6}},
        {"V5 top-down", v5, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
        {"V4 bit fields", v4, {7, 8, 9, 10, 11, 12, 1, 2, 3, 4, 5, 6}},
        {"16 bits 5-6-5", bitfields, {0, 0, 0, 248, 0, 0, 248, 252, 248, 0, 0, 248}},
        {"16 bits 5-5-5", rgb555, {0, 0, 0, 248, 0, 0, 248, 248, 248, 0, 0, 248}},
        {"short colour table", shortTable, {1, 2, 3, 9, 8, 7, 9, 8, 7, 1, 2, 3}},
    };
    for (const Case& c : cases) {
        CRaster image;
        ASSERT_TRUE(Read(image, c.dib.Build())) << c.name;
        // 8-bit blocks stay indexed; every other depth is read as 24 bits.
        EXPECT_EQ(image.BitCount(), c.dib.bits == 8 ? 8 : 24) << c.name;
        EXPECT_EQ(Pixels(image), c.pixels) << c.name;
    }
}

TEST(GlobalDib, NeverReadsPastTheBlock) {
    DibBuilder v5;
    v5.headerSize = 124;
    v5.compression = BI_BITFIELDS;
    v5.masks = {0x00FF0000, 0x0000FF00, 0x000000FF};
    v5.rows.assign(16, 7);
    DibBuilder masksAfter;
    masksAfter.bits = 16;
    masksAfter.compression = BI_BITFIELDS;
    masksAfter.masks = {0xF800, 0x07E0, 0x001F};
    masksAfter.rows.assign(8, 1);
    DibBuilder palette;
    palette.bits = 8;
    // With colours left at 0, an 8-bit picture carries a full 256-entry table.
    palette.palette.assign(256 * 4, 5);
    palette.rows.assign(8, 3);
    for (const DibBuilder& dib : {v5, masksAfter, palette}) {
        const std::vector<uint8_t> whole = dib.Build();
        CRaster image;
        ASSERT_TRUE(Read(image, whole));
        // Every shorter prefix must fail. Because the whole block was read just before, the
        // emptiness check shows that a failed read also clears the raster.
        for (size_t cut = 0; cut < whole.size(); ++cut) {
            EXPECT_FALSE(
                Read(image, std::vector<uint8_t>(whole.begin(), whole.begin() + ptrdiff_t(cut))))
                << cut;
            EXPECT_TRUE(image.IsEmpty());
        }
    }

    struct Lie {
        const char* name;
        DibBuilder dib;
    };
    DibBuilder tooManyColours = palette;
    // Counts the table can't hold, a width of 2^30 with 16 bytes of rows, and an unusable depth
    // must all be refused.
    tooManyColours.colours = 100000;
    DibBuilder huge;
    huge.width = 1 << 30;
    huge.rows.assign(16, 0);
    DibBuilder oddDepth;
    oddDepth.bits = 7;
    for (const Lie& lie :
         {Lie{"colours", tooManyColours}, Lie{"width", huge}, Lie{"depth", oddDepth}}) {
        CRaster image;
        EXPECT_FALSE(Read(image, lie.dib.Build())) << lie.name;
    }
    std::vector<uint8_t> header = DibBuilder{}.Build();
    // The header claims 4096 bytes in a 40-byte block.
    le::Write32(header.data(), 4096);  // a header larger than the block
    CRaster image;
    EXPECT_FALSE(Read(image, header));
    EXPECT_FALSE(image.CreateFromGlobal(nullptr, 100));
}

TEST(GlobalDib, RunLengthRowsAreLeftBlank) {
    DibBuilder rle;
    rle.bits = 8;
    rle.compression = BI_RLE8;
    rle.palette.assign(256 * 4, 0);
    // For these bytes, the test expects index 255 at pixel (0, 0).
    rle.rows = {2, 1, 0, 1};  // never read
    CRaster image;
    ASSERT_TRUE(Read(image, rle.Build()));
    EXPECT_EQ(image.Width(), 2);
    EXPECT_EQ(image.ReadPixelIndex(0, 0), 255);
}
