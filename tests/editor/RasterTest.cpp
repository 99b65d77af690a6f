/*
 * Unit tests pin down CRaster's observable behaviour: how a DIB buffer is sized for each bit
 * depth, how top-down pixel coordinates map onto bottom-up memory rows and packed sub-byte pixels,
 * and what reads outside the image return. Later cases cover palette matching and gray ramps,
 * 16-bit bitfield expansion, selection and shape regions, copying, buffer take-over and sharing,
 * floating pastes, fills, alpha-channel edits, turns and flips, DPI fields and the gray
 * comparison. Each test builds its own small images, so no test depends on another's state.
 */
#include "editor/image/Raster.h"

#include <gtest/gtest.h>

#include <cstring>

#include "tests/editor/EditorTestImages.h"

namespace {

using edtest::Bgr;

// Compares through CRaster::ColorsEqual, so the tests judge equal colours by the same rule the
// class uses.
bool SameColour(RGBQUAD a, RGBQUAD b) {
    return CRaster::ColorsEqual(a, b);
}

// A w x h true-colour picture whose pixel (x, y) is (x, y, x + y).
void FillGradient(CRaster& image) {
    for (int y = 0; y < image.Height(); ++y) {
        for (int x = 0; x < image.Width(); ++x) {
            // Bgr takes blue, green, red in that order, matching the stored byte order checked in
            // PixelCoordinatesRunTopDownOverBottomUpRows; the BYTE casts wrap, so channel values
            // stay distinct only while x + y is below 256.
            image.WritePixel(x, y, Bgr(BYTE(x), BYTE(y), BYTE(x + y)), false);
        }
    }
}

}  // namespace

TEST(Raster, CreateBufferNormalisesDepthAndLayout) {
    struct Case {
        int bits, width, wantBits;
        uint32_t wantColours, wantRow;
    };
    // Rows are padded to four bytes, and 2-, 16- and 32-bit requests are normalised. For example,
    // 4 bits x 9 pixels is 36 bits, so 5 bytes, padded to 8. A 32-bit request becomes 24 bits, so
    // 3 pixels need 9 bytes, padded to 12.
    const Case cases[] = {
        {1, 9, 1, 2, 4},    {2, 9, 4, 16, 8},   {4, 9, 4, 16, 8},   {8, 5, 8, 256, 8},
        {16, 5, 24, 0, 16}, {24, 5, 24, 0, 16}, {32, 3, 24, 0, 12},
    };
    for (const Case& c : cases) {
        CRaster image(c.width, 3, c.bits, kImageBmp);
        ASSERT_FALSE(image.IsEmpty()) << c.bits;
        EXPECT_EQ(image.BitCount(), c.wantBits) << c.bits;
        EXPECT_EQ(image.ColorsUsed(), c.wantColours) << c.bits;
        EXPECT_EQ(image.RowLength(), c.wantRow) << c.bits;
        // The DIB is a 40-byte header, then four bytes per palette entry, then three rows; for 8
        // bits that is 40 + 1024 + 24 = 1088.
        EXPECT_EQ(image.DibSize(), 40 + c.wantColours * 4 + c.wantRow * 3) << c.bits;
        EXPECT_EQ(image.Type(), kImageBmp);
        BITMAPINFOHEADER stored;
        // Copying the header out with memcpy avoids an unaligned read from the byte buffer and
        // checks what is stored, not only what the accessors report.
        std::memcpy(&stored, image.Dib(), sizeof stored);
        EXPECT_EQ(stored.biBitCount, c.wantBits);
        EXPECT_EQ(stored.biSizeImage, c.wantRow * 3);
    }
    // A fresh true-colour image reads as white; a fresh 8-bit image holds index 255, with entry 0
    // black.
    CRaster white(4, 4, 24, 0);
    EXPECT_TRUE(SameColour(white.ReadPixel(3, 3), Bgr(255, 255, 255)));
    CRaster palette(4, 4, 8, 0);
    EXPECT_EQ(palette.ReadPixelIndex(2, 2), 255);
    EXPECT_TRUE(SameColour(palette.PaletteEntry(0), Bgr(0, 0, 0)));
}

TEST(Raster, CreateBufferRefusesImpossibleSizes) {
    CRaster image;
    // Zero and negative widths return nullptr and leave the object empty.
    EXPECT_EQ(image.CreateBuffer(0, 10, 24, 0), nullptr);
    EXPECT_EQ(image.CreateBuffer(-5, 10, 24, 0), nullptr);
    // Each 24-bit row is 180000 bytes, so the buffer would need about 10.8 billion bytes.
    EXPECT_EQ(image.CreateBuffer(60000, 60000, 24, 0), nullptr);  // over the size cap
    EXPECT_TRUE(image.IsEmpty());
}

TEST(Raster, PixelCoordinatesRunTopDownOverBottomUpRows) {
    CRaster image(3, 2, 24, 0);
    image.WritePixel(0, 0, Bgr(1, 2, 3), false);
    // Pixel (0, 0) is the first pixel of the last memory row.
    const uint8_t* lastRow = image.Bits() + image.RowLength();
    // A 3-pixel 24-bit row is 9 bytes padded to 12, so with height 2 the offset RowLength() lands
    // on the second and last memory row; its bytes come back in the order passed to Bgr.
    EXPECT_EQ(lastRow[0], 1);
    EXPECT_EQ(lastRow[1], 2);
    EXPECT_EQ(lastRow[2], 3);
    EXPECT_EQ(image.Row(0), lastRow);

    CRaster mono(10, 1, 1, 0);
    mono.FillBytes(0);
    mono.WritePixelIndex(9, 0, 1);
    EXPECT_EQ(mono.Row(0)[1], 0x40);  // bit 7 - (9 mod 8)
    CRaster nibbles(3, 1, 4, 0);
    nibbles.FillBytes(0);
    nibbles.WritePixelIndex(0, 0, 0xA);
    nibbles.WritePixelIndex(1, 0, 0x5);
    nibbles.WritePixelIndex(2, 0, 0xC);
    // In 4-bit rows the first pixel takes the high nibble, so pixels A, 5, C pack as 0xA5 then
    // 0xC0, with the unused low nibble left zero.
    EXPECT_EQ(nibbles.Row(0)[0], 0xA5);
    EXPECT_EQ(nibbles.Row(0)[1], 0xC0);
    EXPECT_EQ(nibbles.ReadPixelIndex(1, 0), 0x5);
}

TEST(Raster, ReadPixelOutsideFollowsTransparencyRules) {
    CRaster image(2, 2, 24, 0);
    image.WritePixel(0, 0, Bgr(10, 20, 30), false);
    image.SetBackgroundColor(Bgr(7, 8, 9, 99));
    // With no transparent index, an outside read returns pixel (0, 0), not a clamped neighbour;
    // clamping (-1, 5) would give (0, 1).
    EXPECT_TRUE(SameColour(image.ReadPixel(-1, 5), Bgr(10, 20, 30)));  // pixel (0, 0)
    EXPECT_EQ(image.ReadPixel(1, 1).rgbReserved, 99);  // fourth byte from the background
    image.SetTransparentIndex(0);
    // Once a transparent index is set, the outside read yields the background colour instead.
    EXPECT_TRUE(SameColour(image.ReadPixel(2, 0), Bgr(7, 8, 9)));

    CRaster palette(2, 2, 8, 0);
    palette.SetPaletteEntry(3, Bgr(1, 1, 1));
    palette.SetTransparentIndex(3);
    // In palette images the outside value is the transparent entry itself, both as a colour and as
    // an index.
    EXPECT_TRUE(SameColour(palette.ReadPixel(9, 9), Bgr(1, 1, 1)));
    EXPECT_EQ(palette.ReadPixelIndex(9, 9), 3);

    CRaster empty;
    empty.SetBackgroundColor(Bgr(4, 5, 6));
    // An empty raster has no pixels, so the read falls back to the background colour.
    EXPECT_TRUE(SameColour(empty.ReadPixel(0, 0), Bgr(4, 5, 6)));

    image.CreateAlpha();
    image.SetAlphaAt(1, 1, 77);
    // With an alpha channel, the fourth byte comes from the channel instead of the background.
    EXPECT_EQ(image.ReadPixel(1, 1).rgbReserved, 77);
}

TEST(Raster, NearestPaletteIndexKeepsLowerIndexOnTiesAndCaches) {
    CRaster image(1, 1, 4, 0);
    image.SetPaletteEntry(2, Bgr(0, 0, 10));
    image.SetPaletteEntry(5, Bgr(0, 0, 30));
    // Entries 2 and 5 are both 10 away from the colour: the lower index wins.
    EXPECT_EQ(image.NearestPaletteIndex(Bgr(0, 0, 20)), 2);
    image.SetPaletteEntry(2, Bgr(255, 255, 255));
    EXPECT_EQ(image.NearestPaletteIndex(Bgr(0, 0, 20)), 5);  // cache cleared by the change
    image.WritePixel(0, 0, Bgr(0, 0, 29), true);
    // A true last argument maps the colour through the nearest-palette search: 29 lies 1 from
    // entry 5's 30, so index 5 is stored.
    EXPECT_EQ(image.ReadPixelIndex(0, 0), 5);
}

TEST(Raster, GrayPalettes) {
    for (int bits : {1, 4, 8}) {
        CRaster image(1, 1, bits, 0);
        image.MakeGrayPalette();
        // Every ramp ends at white, but HasGrayPalette reports true only for the 8-bit ramp.
        EXPECT_EQ(image.PaletteEntry(image.ColorsUsed() - 1).rgbRed, 255) << bits;
        EXPECT_EQ(image.HasGrayPalette(), bits == 8) << bits;
    }
    CRaster image(1, 1, 4, 0);
    image.MakeGrayPalette();
    // The 16-entry ramp steps by 255 / 15 = 17.
    EXPECT_EQ(image.PaletteEntry(1).rgbGreen, 17);

    // Missing channel arrays repeat the one before; entries past the table are not touched.
    const BYTE red[20] = {10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26};
    const BYTE green[20] = {30, 31, 32};
    image.SetPaletteEntry(2, Bgr(0, 0, 0, 77));
    // Entry 2 gets red 12 and green 32, blue copies green's 32, and the reserved 77 set just
    // before is kept.
    image.LoadPaletteChannels(20, red, green, nullptr);
    EXPECT_EQ(image.PaletteEntry(2).rgbRed, 12);
    EXPECT_EQ(image.PaletteEntry(2).rgbGreen, 32);
    EXPECT_EQ(image.PaletteEntry(2).rgbBlue, 32);
    EXPECT_EQ(image.PaletteEntry(2).rgbReserved, 77);
    image.LoadPaletteChannels(2, red, nullptr, nullptr);
    // With green and blue both absent, each repeats red, so entry 1's blue becomes red's 11.
    EXPECT_EQ(image.PaletteEntry(1).rgbBlue, 11);
}

TEST(Raster, ExpandBitfieldsScalesEachChannelByItsOwnWidth) {
    struct Case {
        DWORD r, g, b;
        uint16_t word;
        BYTE wantR, wantG, wantB;
    };
    // Each channel is shifted down by its mask and widened to 8 bits by shifting up by 8 minus its
    // width. So 5 bits of 31 give 248, 6 bits of 63 give 252, and 4 bits of 0xF give 0xF0. An
    // 8-bit 0x12 stays 0x12.
    const Case cases[] = {
        {0x7C00, 0x03E0, 0x001F, 0x7FFF, 248, 248, 248},     // 5-5-5
        {0xF800, 0x07E0, 0x001F, 0x07FF, 0, 252, 248},       // 5-6-5
        {0x001F, 0x07E0, 0xF800, 0xF800, 0, 0, 248},         // blue on top, red at the bottom
        {0x000F, 0x00F0, 0xFF00, 0x12FF, 0xF0, 0xF0, 0x12},  // 4-4-8
    };
    for (const Case& c : cases) {
        CRaster image(3, 2, 24, 0);
        // Two rows of three 16-bit pixels need 6 bytes each, padded to 8; every word is the same,
        // so any pixel shows the result.
        uint8_t source[2 * 8] = {};
        for (int i = 0; i < 16; i += 2) {
            source[i] = uint8_t(c.word);
            source[i + 1] = uint8_t(c.word >> 8);
        }
        image.ExpandBitfields(source, c.r, c.g, c.b, 16);
        const RGBQUAD p = image.ReadPixel(2, 1);
        EXPECT_EQ(p.rgbRed, c.wantR) << std::hex << c.r;
        EXPECT_EQ(p.rgbGreen, c.wantG) << std::hex << c.r;
        EXPECT_EQ(p.rgbBlue, c.wantB) << std::hex << c.r;
    }
    // In place: the 16-bit rows sit in the image's own pixel area.
    CRaster image(5, 3, 24, 0);
    uint8_t* bits = image.Bits();
    // Source rows of 10 bytes are padded to 12, which is shorter than the 16-byte 24-bit rows they
    // expand into in the same buffer. Correct results show no source word is overwritten before it
    // is read.
    for (int r = 0; r < 3; ++r) {
        for (int x = 0; x < 5; ++x) {
            const uint16_t w = uint16_t((r * 5 + x) & 0x1F);  // blue only
            bits[r * 12 + 2 * x] = uint8_t(w);
            bits[r * 12 + 2 * x + 1] = uint8_t(w >> 8);
        }
    }
    image.ExpandBitfields(bits, 0x7C00, 0x03E0, 0x001F, 16);
    for (int r = 0; r < 3; ++r) {
        for (int x = 0; x < 5; ++x) {
            // Memory row r is counted bottom-up, so it appears at y = 2 - r; e.g. r = 2, x = 4
            // gives 14, read back as blue 112 at (4, 0).
            EXPECT_EQ(image.ReadPixel(x, 2 - r).rgbBlue, ((r * 5 + x) & 0x1F) << 3);
        }
    }
}

TEST(Raster, SelectionModes) {
    CRaster image(10, 10, 24, 0);
    // Subtracting from a missing selection fails and leaves none. Without a selection every
    // in-image pixel counts as selected, while (10, 0) lies outside.
    EXPECT_FALSE(image.SetSelection(QRegion(0, 0, 2, 2), CRaster::RGN_DIFF));
    EXPECT_EQ(image.Selection(), nullptr);
    EXPECT_TRUE(image.InSelection(9, 9));
    EXPECT_FALSE(image.InSelection(10, 0));

    ASSERT_TRUE(image.SetSelection(QRegion(2, 3, 4, 5), CRaster::RGN_COPY));
    // The box is exclusive: QRegion(2, 3, 4, 5) spans x 2..5 and y 3..7, so right is 6 and bottom
    // is 8.
    EXPECT_EQ(image.Info().selectionBox.right, 6);
    EXPECT_EQ(image.Info().selectionBox.bottom, 8);
    ASSERT_TRUE(image.SetSelection(QRegion(0, 0, 1, 1), CRaster::RGN_OR));
    EXPECT_TRUE(image.InSelection(0, 0));
    // (1, 1) lies in neither rectangle of the union.
    EXPECT_FALSE(image.InSelection(1, 1));
    EXPECT_TRUE(image.InSelection(5, 7));
    RECT box{-1, -1, -1, -1};
    image.SelectionBox(box);
    EXPECT_EQ(box.left, 0);
    EXPECT_EQ(box.right, 6);

    image.MoveSelectionTo(4, 4);
    EXPECT_TRUE(image.InSelection(4, 4));
    EXPECT_EQ(image.Info().selectionBox.left, 4);

    ASSERT_TRUE(image.SetSelection(QRegion(0, 0, 20, 20), CRaster::RGN_DIFF));
    EXPECT_EQ(image.Selection(), nullptr);  // nothing left: no selection
    // Clearing the whole selection resets the box to the full image, so right equals the width of
    // 10.
    EXPECT_EQ(image.Info().selectionBox.right, 10);

    image.SetSelection(QRegion(1, 1, 1, 1), CRaster::RGN_COPY);
    image.DeleteSelection();
    // After deletion the box is inverted, with left at the width and right at 0, so it encloses
    // nothing.
    EXPECT_EQ(image.Info().selectionBox.left, 10);
    EXPECT_EQ(image.Info().selectionBox.right, 0);

    // Shapes follow the same rule: DIFF on a missing shape fails, while ResetShape gives a base
    // that AND cuts to columns 0..4.
    EXPECT_FALSE(image.CombineShape(QRegion(0, 0, 1, 1), CRaster::RGN_DIFF));
    image.ResetShape();
    EXPECT_TRUE(image.CombineShape(QRegion(0, 0, 5, 10), CRaster::RGN_AND));
    EXPECT_TRUE(image.InShape(4, 9));
    EXPECT_FALSE(image.InShape(5, 0));
}

TEST(Raster, CopyFromKeepsAlphaShapeAndInnerImage) {
    CRaster source(4, 3, 24, kImageTiff);
    FillGradient(source);
    source.CreateAlpha();
    source.SetAlphaAt(1, 2, 200);
    source.SetSelection(QRegion(1, 1, 2, 2), CRaster::RGN_COPY);
    source.CombineShape(QRegion(0, 0, 3, 3), CRaster::RGN_COPY);
    source.SetInnerImage(std::make_unique<CRaster>(2, 2, 8, 0));
    source.SetPlacement(RECT{1, 2, 3, 4});
    source.SetBorder(5, RGB(1, 2, 3));
    source.SetHorizontalDpi(300);

    // The arguments true, false copy pixels but not the selection. Alpha, shape, a separate inner
    // image, placement, border and DPI come along. 300 dpi is stored as 300 / 0.0254 ≈ 11811
    // pixels per metre.
    CRaster copy(source, true, false);
    EXPECT_EQ(copy.Type(), kImageTiff);
    EXPECT_TRUE(SameColour(copy.ReadPixel(3, 2), Bgr(3, 2, 5)));
    ASSERT_TRUE(copy.HasAlpha());
    EXPECT_EQ(copy.AlphaAt(1, 2), 200);
    EXPECT_EQ(copy.Selection(), nullptr);
    ASSERT_NE(copy.Shape(), nullptr);
    EXPECT_FALSE(copy.InShape(3, 0));
    ASSERT_NE(copy.InnerImage(), nullptr);
    EXPECT_NE(copy.InnerImage(), source.InnerImage());
    EXPECT_EQ(copy.InnerImage()->BitCount(), 8);
    EXPECT_EQ(copy.Placement().bottom, 4);
    EXPECT_EQ(copy.BorderWidth(), 5);
    EXPECT_EQ(copy.HorizontalDpi(), 300);
    EXPECT_EQ(copy.Header().biXPelsPerMeter, 11811);

    // With false, true the selection is copied but the pixels are not, so (3, 2) reads white.
    CRaster withSelection(source, false, true);
    ASSERT_NE(withSelection.Selection(), nullptr);
    EXPECT_TRUE(SameColour(withSelection.ReadPixel(3, 2), Bgr(255, 255, 255)));
}

TEST(Raster, TakeOverMovesBuffersAndLeavesSourceEmpty) {
    CRaster source(3, 3, 24, kImageJpeg);
    FillGradient(source);
    source.CreateAlpha();
    source.SetSelection(QRegion(0, 0, 1, 1), CRaster::RGN_COPY);
    source.SetInnerImage(std::make_unique<CRaster>(1, 1, 24, 0));
    const uint8_t* pixels = source.Dib();

    CRaster target(5, 5, 8, 0);
    target.SetInnerImage(std::make_unique<CRaster>(1, 1, 24, 0));
    // TakeOver moves the DIB pointer itself rather than a copy. The target's own inner image is
    // dropped without taking the source's, which stays with the emptied source.
    target.TakeOver(source);
    EXPECT_EQ(target.Dib(), pixels);
    EXPECT_EQ(target.Type(), kImageJpeg);
    EXPECT_TRUE(target.HasAlpha());
    EXPECT_NE(target.Selection(), nullptr);
    EXPECT_EQ(target.InnerImage(), nullptr);
    EXPECT_TRUE(SameColour(target.ReadPixel(2, 1), Bgr(2, 1, 3)));

    EXPECT_TRUE(source.IsEmpty());
    EXPECT_FALSE(source.HasAlpha());
    EXPECT_EQ(source.Selection(), nullptr);
    EXPECT_EQ(source.Width(), 0);
    EXPECT_NE(source.InnerImage(), nullptr);
}

TEST(Raster, SharedBuffersOutliveTheViewer) {
    CRaster owner(2, 2, 24, 0);
    owner.CreateAlpha();
    {
        CRaster viewer;
        // The viewer writes straight into the owner's buffer; leaving the scope destroys it
        // without freeing the owner's pixels or alpha.
        viewer.ShareBuffers(owner);
        EXPECT_EQ(viewer.Dib(), owner.Dib());
        EXPECT_EQ(viewer.SharingOwner(), &owner);
        viewer.WritePixel(1, 1, Bgr(9, 9, 9), false);
    }
    EXPECT_TRUE(SameColour(owner.ReadPixel(1, 1), Bgr(9, 9, 9)));
    EXPECT_TRUE(owner.HasAlpha());
}

TEST(Raster, PasteFloatingAtSelectionCutToTheArea) {
    CRaster floating(3, 3, 24, 0);
    FillGradient(floating);
    {
        CRaster target(4, 4, 24, 0);
        // With no selection the floating image lands at (0, 0), and the uncovered column and row
        // stay white.
        ASSERT_TRUE(target.PasteFloating(&floating));
        EXPECT_TRUE(SameColour(target.ReadPixel(2, 2), Bgr(2, 2, 4)));
        EXPECT_TRUE(SameColour(target.ReadPixel(3, 3), Bgr(255, 255, 255)));
    }
    {
        CRaster target(6, 6, 24, 0);
        target.SetSelection(QRegion(3, 4, 10, 10), CRaster::RGN_COPY);  // area cut to 3 x 2
        floating.SetTransparentIndex(0);
        floating.SetBackgroundColor(Bgr(1, 1, 2));  // the floating pixel (1, 1) is skipped
        // The 3 x 2 area at (3, 4) takes the floating image's top-left 3 x 2. Target (3, 4) gets
        // floating (0, 0) and (5, 5) gets floating (2, 1). Target (4, 5) stays white because
        // floating (1, 1) equals the background.
        ASSERT_TRUE(target.PasteFloating(&floating));
        EXPECT_TRUE(SameColour(target.ReadPixel(3, 4), Bgr(0, 0, 0)));
        EXPECT_TRUE(SameColour(target.ReadPixel(4, 5), Bgr(255, 255, 255)));
        EXPECT_TRUE(SameColour(target.ReadPixel(5, 5), Bgr(2, 1, 3)));
        EXPECT_NE(target.Selection(), nullptr);
    }
    CRaster target(2, 2, 24, 0);
    // A null floating image is refused.
    EXPECT_FALSE(target.PasteFloating(nullptr));
}

TEST(Raster, PasteFloatingHonoursFloatingSelectionAndAlpha) {
    CRaster floating(2, 2, 24, 0);
    FillGradient(floating);
    floating.CreateAlpha();
    floating.SetAlphaAt(0, 0, 50);
    floating.SetSelection(QRegion(0, 0, 1, 2), CRaster::RGN_COPY);
    CRaster target(2, 2, 24, 0);
    target.CreateAlpha();
    // Only floating column 0 is selected, so target column 1 stays white. Alpha in the selected
    // column is copied, including the 0 at (0, 1).
    ASSERT_TRUE(target.PasteFloating(&floating));
    EXPECT_EQ(target.AlphaAt(0, 0), 50);
    EXPECT_EQ(target.AlphaAt(0, 1), 0);  // transparent pixels come along too
    EXPECT_TRUE(SameColour(target.ReadPixel(1, 0), Bgr(255, 255, 255)));
}

TEST(Raster, CopySelectionFromCropsToTheBox) {
    CRaster source(6, 6, 24, kImageBmp);
    FillGradient(source);
    QRegion region = QRegion(1, 2, 2, 1).united(QRegion(2, 3, 2, 2));
    source.SetSelection(region, CRaster::RGN_COPY);
    CRaster crop;
    // The union covers x 1..3 and y 2..4, so the crop is 3 x 3 and crop (x, y) is source (x + 1, y
    // + 2).
    crop.CopySelectionFrom(source);
    ASSERT_EQ(crop.Width(), 3);
    ASSERT_EQ(crop.Height(), 3);
    EXPECT_TRUE(SameColour(crop.ReadPixel(0, 2), Bgr(1, 4, 5)));  // outside but in the box
    EXPECT_TRUE(crop.InSelection(0, 0));
    // Crop (0, 2) maps to source (1, 4), which is in neither rectangle, while (2, 2) maps to (3,
    // 4) in the second.
    EXPECT_FALSE(crop.InSelection(0, 2));
    EXPECT_TRUE(crop.InSelection(2, 2));
}

TEST(Raster, FillInsideAndOutsideSelection) {
    CRaster image(4, 4, 24, 0);
    image.FillSelection(Bgr(0, 0, 0));  // no selection: nothing happens
    EXPECT_TRUE(SameColour(image.ReadPixel(0, 0), Bgr(255, 255, 255)));
    image.SetSelection(QRegion(1, 1, 2, 2), CRaster::RGN_COPY);
    image.FillSelection(Bgr(1, 1, 1));
    image.FillOutsideSelection(Bgr(2, 2, 2));
    EXPECT_TRUE(SameColour(image.ReadPixel(1, 2), Bgr(1, 1, 1)));
    EXPECT_TRUE(SameColour(image.ReadPixel(3, 0), Bgr(2, 2, 2)));
}

TEST(Raster, FloodFillIsFourConnectedAndExact) {
    // A white field with a black diagonal: the fill stops at the diagonal.
    CRaster image(5, 5, 24, 0);
    for (int i = 0; i < 5; ++i) image.WritePixel(i, i, Bgr(0, 0, 0), false);
    image.WritePixel(4, 0, Bgr(254, 255, 255), false);  // near but not equal
    // Starting at the bottom-left (0, 4), the fill covers the cells below the diagonal. Cells (0,
    // 1) and (1, 0) touch only at a corner, so a four-connected fill cannot cross.
    image.FloodFill(Bgr(0, 0, 200), 0, 4);
    EXPECT_TRUE(SameColour(image.ReadPixel(0, 4), Bgr(0, 0, 200)));
    EXPECT_TRUE(SameColour(image.ReadPixel(3, 4), Bgr(0, 0, 200)));
    EXPECT_TRUE(SameColour(image.ReadPixel(1, 0), Bgr(255, 255, 255)));
    EXPECT_TRUE(SameColour(image.ReadPixel(4, 0), Bgr(254, 255, 255)));

    // In a palette image whose nearest entry to the colour looks like the old one, it ends.
    CRaster palette(3, 3, 1, 0);
    palette.MakeGrayPalette();
    palette.FillBytes(0);
    // The 1-bit gray ramp is black and white; (10, 10, 10) is nearest entry 0, the old index, so
    // the fill changes nothing.
    palette.FloodFill(Bgr(10, 10, 10), 1, 1);
    EXPECT_EQ(palette.ReadPixelIndex(1, 1), 0);
    // (250, 250, 250) is nearest entry 1, which spreads over the whole zeroed field up to (2, 2).
    palette.FloodFill(Bgr(250, 250, 250), 1, 1);
    EXPECT_EQ(palette.ReadPixelIndex(2, 2), 1);
}

TEST(Raster, RecolorForegroundNeedsTransparentIndex) {
    CRaster image(2, 1, 24, 0);
    // The call fails while no transparent index is set.
    EXPECT_FALSE(image.RecolorForeground(RGB(255, 0, 0)));
    image.SetTransparentIndex(0);
    image.SetBackgroundColor(Bgr(255, 255, 255));
    image.WritePixel(1, 0, Bgr(5, 6, 7), false);
    ASSERT_TRUE(image.RecolorForeground(RGB(255, 0, 0)));
    // Pixels unlike the background take RGB(255, 0, 0), seen as Bgr(0, 0, 255) since RGB lists red
    // first; the white background pixel is left as it was.
    EXPECT_TRUE(SameColour(image.ReadPixel(1, 0), Bgr(0, 0, 255)));
    EXPECT_TRUE(SameColour(image.ReadPixel(0, 0), Bgr(255, 255, 255)));
}

TEST(Raster, AlphaChannelOperations) {
    CRaster image(3, 2, 24, 0);
    // Alpha operations fail until CreateAlpha, which starts every value at 0.
    EXPECT_FALSE(image.FlipAlpha());
    CRaster gray;
    EXPECT_FALSE(image.AlphaToImage(&gray));
    ASSERT_TRUE(image.CreateAlpha());
    EXPECT_EQ(image.AlphaAt(0, 0), 0);
    image.SetAlphaAt(0, 0, 10);
    image.SetAlphaAt(5, 5, 10);  // outside: ignored
    // Flipping 2 rows moves (0, 0) to (0, 1); mirroring 3 columns then moves it to (2, 1).
    ASSERT_TRUE(image.FlipAlpha());
    EXPECT_EQ(image.AlphaAt(0, 1), 10);
    ASSERT_TRUE(image.MirrorAlpha());
    EXPECT_EQ(image.AlphaAt(2, 1), 10);
    // AlphaToImage gives an 8-bit gray image whose index equals the alpha value and whose type is
    // unknown.
    ASSERT_TRUE(image.AlphaToImage(&gray));
    EXPECT_EQ(gray.BitCount(), 8);
    EXPECT_TRUE(gray.HasGrayPalette());
    EXPECT_EQ(gray.ReadPixelIndex(2, 1), 10);
    EXPECT_EQ(gray.Type(), kImageUnknown);
}

TEST(Raster, QuarterTurnsFlipsAndMirrorsMoveEverything) {
    CRaster image(3, 2, 24, 0);
    FillGradient(image);
    image.CreateAlpha();
    image.SetAlphaAt(0, 0, 9);
    CRaster turned;
    // Turning a 3 x 2 image clockwise gives 2 x 3, with the top-left pixel and its alpha at the
    // top-right (1, 0); the in-place counter-clockwise turn restores them.
    ASSERT_TRUE(image.TurnClockwise(&turned));
    ASSERT_EQ(turned.Width(), 2);
    ASSERT_EQ(turned.Height(), 3);
    EXPECT_TRUE(SameColour(turned.ReadPixel(1, 0), Bgr(0, 0, 0)));  // top-right = top-left
    EXPECT_EQ(turned.AlphaAt(1, 0), 9);
    ASSERT_TRUE(turned.TurnCounterClockwise());
    EXPECT_TRUE(SameColour(turned.ReadPixel(2, 1), Bgr(2, 1, 3)));
    EXPECT_EQ(turned.AlphaAt(0, 0), 9);

    image.SetSelection(QRegion(0, 0, 1, 1), CRaster::RGN_COPY);
    image.CombineShape(QRegion(0, 0, 2, 1), CRaster::RGN_COPY);
    // Flipping moves pixels, selection, shape and alpha together: row 0 becomes row 1, so (2, 0)
    // now holds the old (2, 1).
    ASSERT_TRUE(image.FlipVertical());
    EXPECT_TRUE(SameColour(image.ReadPixel(2, 0), Bgr(2, 1, 3)));
    EXPECT_TRUE(image.InSelection(0, 1));
    EXPECT_FALSE(image.InSelection(0, 0));
    EXPECT_TRUE(image.InShape(1, 1));
    EXPECT_EQ(image.AlphaAt(0, 1), 9);
    // Mirroring then sends column 0 to column 2, so the shape's columns 0..1 in row 1 become
    // columns 1..2.
    ASSERT_TRUE(image.MirrorHorizontal());
    EXPECT_TRUE(SameColour(image.ReadPixel(0, 0), Bgr(2, 1, 3)));
    EXPECT_TRUE(image.InSelection(2, 1));
    EXPECT_TRUE(image.InShape(1, 1));
    EXPECT_FALSE(image.InShape(0, 1));
    EXPECT_EQ(image.AlphaAt(2, 1), 9);

    CRaster indices(5, 2, 4, 0);
    for (int x = 0; x < 5; ++x) indices.WritePixelIndex(x, 0, BYTE(x));
    // With an odd width of 5 in 4-bit rows, mirrored pixels change nibble halves, e.g. index 4
    // moves to x 0.
    ASSERT_TRUE(indices.MirrorHorizontal());
    EXPECT_EQ(indices.ReadPixelIndex(0, 0), 4);
    EXPECT_EQ(indices.ReadPixelIndex(4, 0), 0);
    CRaster bitsTurned;
    CRaster mono(9, 2, 1, 0);
    mono.FillBytes(0);
    mono.WritePixelIndex(8, 0, 1);
    // Counter-clockwise, the 9 x 2 mono image becomes 2 x 9, and the top-right pixel (8, 0) moves
    // to the top-left (0, 0).
    ASSERT_TRUE(mono.TurnCounterClockwise(&bitsTurned));
    EXPECT_EQ(bitsTurned.ReadPixelIndex(0, 0), 1);
    // An empty raster cannot be flipped.
    EXPECT_FALSE(CRaster().FlipVertical());
}

TEST(Raster, DpiSetsPixelsPerMetre) {
    CRaster image(1, 1, 24, 0);
    // New images default to 3780 pixels per metre, about 96 dpi. 72 dpi gives 72 / 0.0254 ≈
    // 2834.6, rounded to 2835. The header stored in the DIB is updated as well as Header().
    EXPECT_EQ(image.Header().biXPelsPerMeter, 3780);
    image.SetHorizontalDpi(72);
    image.SetVerticalDpi(300);
    EXPECT_EQ(image.Header().biXPelsPerMeter, 2835);
    BITMAPINFOHEADER stored;
    std::memcpy(&stored, image.Dib(), sizeof stored);
    EXPECT_EQ(stored.biYPelsPerMeter, 11811);
}

TEST(Raster, CompareGrayWeighsGreenMost) {
    // Green outweighs blue, so full green compares above full blue; equal colours give 0, and
    // white against black gives 255.
    EXPECT_GT(CompareGray(Bgr(0, 255, 0), Bgr(0, 0, 255)), 0);
    EXPECT_EQ(CompareGray(Bgr(1, 2, 3), Bgr(1, 2, 3)), 0);
    EXPECT_EQ(CompareGray(Bgr(255, 255, 255), Bgr(0, 0, 0)), 255);
}
