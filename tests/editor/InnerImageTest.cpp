/*
 * Tests how a page raster holds one placed photo. PlacePhoto gives the photo a default placement
 * on the page, and SetPlacement, SetBorder and CombineShape then change its box, border and
 * outline. InnerImageRegion reports that outline at a zoom, with or without the border.
 * MergeInnerImage paints the photo and border into the page's own pixels and drops the photo, the
 * selection and the shape. Each test first places a photo, either through PlaceAt or directly, and
 * only then merges or asks for the region.
 */
#include <gtest/gtest.h>

#include "EffectTestImages.h"
#include "editor/image/Raster.h"

using namespace effecttest;

namespace {

// Every pixel gets one colour, so any page pixel read after a merge shows whether it came from the
// photo, however the photo was stretched.
std::unique_ptr<CRaster> SolidPhoto(int32_t width, int32_t height, RGBQUAD colour) {
    auto photo = std::make_unique<CRaster>(width, height, 24, kImageJpeg);
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) photo->WritePixel(x, y, colour, false);
    }
    return photo;
}

// Keeps the page's size and bit depth and only overwrites the colour of every pixel.
void FillPage(CRaster& page, RGBQUAD colour) {
    for (int32_t y = 0; y < page.Height(); ++y) {
        for (int32_t x = 0; x < page.Width(); ++x) page.WritePixel(x, y, colour, false);
    }
}

// A page with a photo placed at `place`, with a border.
void PlaceAt(CRaster& page, std::unique_ptr<CRaster> photo, RECT place, int border,
             COLORREF colour) {
    // A failed ASSERT here returns only from this helper; the calling test is marked failed but
    // runs on to its next check.
    ASSERT_TRUE(page.PlacePhoto(std::move(photo)));
    page.InnerImage()->SetPlacement(place);
    page.InnerImage()->SetBorder(border, colour);
}

}  // namespace

TEST(InnerImage, PlacePhotoFitsHalfThePageFromAQuarterIn) {
    struct Case {
        int32_t pageWidth, pageHeight, width, height;
        RECT want;
    };
    // Worked case: an 888x622 page puts the corner a quarter in at (222, 155.5→155), in a
    // half-page box of 444x311; 400x300 scales by min(444/400, 311/300) = 311/300, so the width is
    // 414.67→414 (right 636). For 100x50 the scale is min(4.44, 6.22) = 4.44, giving 444x222
    // (right 666, bottom 377).
    const Case cases[] = {
        // f = 311 / 300 in single precision; 300 f = 310.99999 truncates to 310.
        {888, 622, 400, 300, {222, 155, 636, 465}},
        {888, 622, 100, 50, {222, 155, 666, 377}},  // a small photo is enlarged
    };
    for (const Case& c : cases) {
        CRaster page(c.pageWidth, c.pageHeight, 24, kImageAlbumPage);
        ASSERT_TRUE(page.PlacePhoto(SolidPhoto(c.width, c.height, Gray(1))));
        const CRaster* inner = page.InnerImage();
        ASSERT_NE(inner, nullptr);
        const RECT& p = inner->Placement();
        EXPECT_EQ((std::vector<int>{p.left, p.top, p.right, p.bottom}),
                  (std::vector<int>{c.want.left, c.want.top, c.want.right, c.want.bottom}));
        // A fresh placement has no border, and its shape is the photo's whole rectangle in the
        // photo's own coordinates, not in page coordinates.
        EXPECT_EQ(inner->BorderWidth(), 0);
        EXPECT_EQ(inner->BorderColor(), 0u);
        ASSERT_NE(inner->Shape(), nullptr);
        EXPECT_EQ(*inner->Shape(), QRegion(0, 0, c.width, c.height));
    }
    CRaster page(10, 10, 24, 0);
    // A null photo and an empty raster are both refused.
    EXPECT_FALSE(page.PlacePhoto(nullptr));
    EXPECT_FALSE(page.PlacePhoto(std::make_unique<CRaster>()));
}

TEST(InnerImage, MergeStretchesThePhotoIntoItsPlacement) {
    CRaster page(20, 16, 24, kImageAlbumPage);
    FillPage(page, Gray(50));
    page.SetSelection(QRegion(0, 0, 3, 3), CRaster::RGN_COPY);
    // A 4x4 photo is stretched into an 8x8 box at (5,4); because the photo is one colour, every
    // page pixel in [5,13)x[4,12) must take that colour whatever the sampling.
    PlaceAt(page, SolidPhoto(4, 4, Bgr(0, 0, 255)), RECT{5, 4, 13, 12}, 0, 0);
    ASSERT_TRUE(page.MergeInnerImage());
    // Merging also clears the page's selection and shape, while its depth and type stay as they
    // were.
    EXPECT_EQ(page.InnerImage(), nullptr);
    EXPECT_EQ(page.Selection(), nullptr);
    EXPECT_EQ(page.Shape(), nullptr);
    EXPECT_EQ(page.BitCount(), 24);
    EXPECT_EQ(page.Type(), kImageAlbumPage);
    for (int32_t y = 0; y < 16; ++y) {
        for (int32_t x = 0; x < 20; ++x) {
            const bool inPhoto = x >= 5 && x < 13 && y >= 4 && y < 12;
            EXPECT_TRUE(
                CRaster::ColorsEqual(page.ReadPixel(x, y), inPhoto ? Bgr(0, 0, 255) : Gray(50)))
                << x << "," << y;
        }
    }
    CRaster alone(4, 4, 24, 0);
    // Merging with no placed photo fails.
    EXPECT_FALSE(alone.MergeInnerImage());
}

TEST(InnerImage, BorderRingIsExactlyItsWidth) {
    CRaster page(30, 30, 8, 0);
    page.MakeGrayPalette();
    page.FillBytes(50);
    // The photo is red and the 5-pixel border is blue (COLORREF order), so each ring pixel can be
    // told apart from the photo and from the gray page.
    PlaceAt(page, SolidPhoto(4, 4, Bgr(0, 0, 255)), RECT{10, 10, 14, 14}, 5, RGB(0, 0, 255));
    ASSERT_TRUE(page.MergeInnerImage());
    EXPECT_EQ(page.BitCount(), 24);  // a palette page comes out true colour
    struct Case {
        int32_t x, y;
        RGBQUAD want;
    };
    const RGBQUAD blue = Bgr(255, 0, 0), red = Bgr(0, 0, 255);
    // The ring spans 10-5=5 up to 14+5=19, exclusive. So (5,5), (9,12), (14,13) and (18,18) are
    // ring; (10..13) is photo; (4,4), (19,19) and (12,4) stay gray; (12,5) is the ring's top row.
    const Case cases[] = {{4, 4, Gray(50)},  {5, 5, blue},   {9, 12, blue},  {10, 12, red},
                          {13, 13, red},     {14, 13, blue}, {18, 18, blue}, {19, 19, Gray(50)},
                          {12, 4, Gray(50)}, {12, 5, blue}};
    for (const Case& c : cases) {
        EXPECT_EQ(Channels(page.ReadPixel(c.x, c.y)), Channels(c.want)) << c.x << "," << c.y;
    }
}

TEST(InnerImage, MergeKeepsTheTransparentColourOfThePage) {
    // A page whose transparent pixels show through elsewhere must keep them, not turn them black.
    const RGBQUAD key = Bgr(10, 20, 30);
    CRaster page(12, 12, 24, 0);
    FillPage(page, Gray(90));
    page.WritePixel(0, 0, key, false);
    // The key is written at (0,0), index 0 is marked transparent and the key is set as the
    // background colour; after the merge that pixel must still read as the key and the index must
    // stay 0.
    page.SetTransparentIndex(0);
    page.SetBackgroundColor(key);
    PlaceAt(page, SolidPhoto(2, 2, Gray(200)), RECT{4, 4, 8, 8}, 0, 0);
    ASSERT_TRUE(page.MergeInnerImage());
    EXPECT_EQ(Channels(page.ReadPixel(0, 0)), Channels(key));
    EXPECT_EQ(page.TransparentIndex(), 0);

    // On the palette page, entry 7 holds the key and entry 1 the gray, and only (0,0) uses entry
    // 7; after the merge the key must survive both as that pixel and as the page's transparent
    // colour.
    CRaster palette(12, 12, 8, 0);
    palette.SetPaletteEntry(7, key);
    palette.SetPaletteEntry(1, Gray(90));
    palette.FillBytes(1);
    palette.WritePixelIndex(0, 0, 7);
    palette.SetTransparentIndex(7);
    PlaceAt(palette, SolidPhoto(2, 2, Gray(200)), RECT{4, 4, 8, 8}, 0, 0);
    ASSERT_TRUE(palette.MergeInnerImage());
    EXPECT_EQ(Channels(palette.ReadPixel(0, 0)), Channels(key));
    EXPECT_EQ(Channels(palette.TransparentColor()), Channels(key));
}

TEST(InnerImage, OutlineRegionWithBorderAndZoom) {
    CRaster page(40, 40, 24, 0);
    // With no placed photo there is no region at all, not an empty one.
    EXPECT_FALSE(page.InnerImageRegion(1, 1, true).has_value());
    PlaceAt(page, SolidPhoto(4, 4, Gray(1)), RECT{10, 10, 14, 18}, 2, 0);
    struct Case {
        float scale;
        bool bordered;
        QRect want;
    };
    // The placement is (10,10)-(14,18); a 2-pixel border widens it to (8,8)-(16,20), which is
    // QRect(8,8,8,12). Scale 2 doubles every figure, and scale 0.5 halves the unbordered box to
    // (5,5) 2x4.
    const Case cases[] = {
        {1, false, QRect(10, 10, 4, 8)},
        {1, true, QRect(8, 8, 8, 12)},
        {2, true, QRect(16, 16, 16, 24)},
        {0.5f, false, QRect(5, 5, 2, 4)},
    };
    for (const Case& c : cases) {
        const std::optional<QRegion> region = page.InnerImageRegion(c.scale, c.scale, c.bordered);
        ASSERT_TRUE(region.has_value());
        EXPECT_EQ(region->boundingRect(), c.want) << c.scale << " " << c.bordered;
        // A rectangular shape must come back as a single rectangle, not as strips.
        EXPECT_EQ(region->rectCount(), 1);
    }
    // An elliptical shape keeps its curve: the corners of the placement stay out.
    page.InnerImage()->CombineShape(QRegion(0, 0, 4, 4, QRegion::Ellipse), CRaster::RGN_COPY);
    // The ellipse is given in photo coordinates (4x4) but the placement is 4x8, so it is stretched
    // with the photo: the corner (10,10) falls outside it and the centre (12,14) inside.
    const std::optional<QRegion> curved = page.InnerImageRegion(1, 1, false);
    ASSERT_TRUE(curved.has_value());
    EXPECT_FALSE(curved->contains(QPoint(10, 10)));
    EXPECT_TRUE(curved->contains(QPoint(12, 14)));
}
