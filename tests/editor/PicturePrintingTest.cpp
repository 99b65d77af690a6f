#include <gtest/gtest.h>

#include "editor/PicturePrinting.h"
#include "editor/QivImagerDoc.h"

namespace {

constexpr RGBQUAD kBlue{200, 0, 0, 0};
constexpr RGBQUAD kRed{0, 0, 200, 0};
constexpr RGBQUAD kWhite{255, 255, 255, 0};

std::unique_ptr<CRaster> Filled(int w, int h, RGBQUAD colour) {
    auto image = std::make_unique<CRaster>(w, h, 24, kImageUnknown);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) image->WritePixel(x, y, colour, false);
    return image;
}

bool Is(const CRaster& image, int x, int y, RGBQUAD colour) {
    return CRaster::ColorsEqual(image.ReadPixel(x, y), colour);
}

class NoUndo : public IUndoSteps {
public:
    void PushUndoStep(CQivImagerDoc&, int) override {}
    void ClearUndoStack(CQivImagerDoc&) override {}
};

TEST(PicturePrinting, PlacementKeepsThePhysicalSizeOrShrinksToThePageCentred) {
    const QRect page(0, 0, 4800, 6600);  // A4-ish at 600 dpi
    struct Case {
        QSize picture;
        QSizeF dpi;
        QRect expected;
    } cases[] = {
        // 4 x 2 inches at 300 dpi stay 4 x 2 inches at 600 dpi, centred.
        {{1200, 600}, {300, 300}, QRect(1200, 2700, 2400, 1200)},
        // Too wide for the page: made as wide as the page, proportions kept.
        {{9600, 2400}, {300, 300}, QRect(0, 2700, 4800, 1200)},
        // Too tall: as tall as the page.
        {{1000, 13200}, {300, 300}, QRect(2150, 0, 500, 6600)},
        // No resolution in the file: taken at 96 dpi.
        {{96, 48}, {0, 0}, QRect(2100, 3150, 600, 300)},
        // Different resolutions across and down.
        {{300, 300}, {300, 150}, QRect(2100, 2700, 600, 1200)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(imager::PrintedPlacement(c.picture, c.dpi, page, QSizeF(600, 600)), c.expected)
            << c.picture.width() << "x" << c.picture.height();
    EXPECT_TRUE(imager::PrintedPlacement({}, {300, 300}, page, {600, 600}).isEmpty());
    EXPECT_TRUE(imager::PrintedPlacement({10, 10}, {300, 300}, QRect(), {600, 600}).isEmpty());
    // Offset printable areas keep their offset.
    EXPECT_EQ(imager::PrintedPlacement({600, 600}, {600, 600}, QRect(100, 200, 600, 600), {600, 600}),
              QRect(100, 200, 600, 600));
}

TEST(PicturePrinting, PrintedPictureMergesTheLayersFromCopies) {
    NoUndo undo;
    CQivImagerDoc doc;
    doc.SetUndoSteps(&undo);
    doc.m_workingImage = Filled(40, 30, kBlue);
    doc.SetSelectionRegion(QRegion(5, 5, 10, 8), CRaster::RGN_COPY);
    doc.MakeFloating();
    doc.UpdateSelectionOutline();
    const RECT moveTo{20, 2, 30, 10};
    ASSERT_TRUE(doc.MoveSelectionTo(&moveTo));
    auto inner = Filled(4, 4, kRed);
    inner->SetPlacement(RECT{30, 20, 34, 24});
    doc.m_workingImage->SetInnerImage(std::move(inner));

    const std::unique_ptr<CRaster> printed = doc.PrintedPicture();
    ASSERT_TRUE(printed);
    EXPECT_EQ(printed->Width(), 40);
    EXPECT_EQ(printed->Height(), 30);
    EXPECT_TRUE(Is(*printed, 6, 6, kWhite));   // the hole the lifted selection left
    EXPECT_TRUE(Is(*printed, 21, 3, kBlue));   // the floating selection where it was moved
    EXPECT_TRUE(Is(*printed, 31, 21, kRed));   // the inner image merged in
    EXPECT_FALSE(printed->InnerImage());

    // The document keeps its layers: printing is not an edit.
    EXPECT_TRUE(doc.m_floating);
    EXPECT_TRUE(doc.m_workingImage->InnerImage());
    EXPECT_TRUE(Is(*doc.m_workingImage, 31, 21, kBlue));

    CQivImagerDoc empty;
    EXPECT_FALSE(empty.PrintedPicture());
}

}  // namespace
