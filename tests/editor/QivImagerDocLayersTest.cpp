/*
 * Tests CQivImagerDoc's layer handling: view and image coordinates under the zoom, the selection
 * outline, lifting a selection into a floating raster and merging it back, resizing that raster,
 * choosing the layer an edit goes to, the photo frame region, marching dots and the printed
 * picture. Each test gets a document whose working image is a 40 x 30 raster of kBlue and whose
 * undo steps go to a RecordingUndo, so a test can check which undo kinds each call pushed and in
 * what order.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include "editor/document/QivImagerDoc.h"

namespace {

// RGBQUAD holds blue, green, red, reserved in that order, so this is blue 200 and kWhite is full
// white.
constexpr RGBQUAD kBlue{200, 0, 0, 0};
constexpr RGBQUAD kWhite{255, 255, 255, 0};

// Records only the kinds of each undo step and drops the rasters. A merge step is recorded as
// UNDO_WORKING_IMAGE | UNDO_FLOATING so the tests can compare it with ordinary pushes of the same
// bits.
class RecordingUndo : public IUndoSteps {
public:
    void PushUndoStep(CQivImagerDoc&, int kinds) override { pushes.push_back(kinds); }
    void PushMergeStep(CQivImagerDoc&, std::unique_ptr<CRaster>,
                       std::unique_ptr<CRaster>) override {
        pushes.push_back(UNDO_WORKING_IMAGE | UNDO_FLOATING);
    }
    void ClearUndoStack(CQivImagerDoc&) override { ++clears; }
    std::vector<int> pushes;
    int clears = 0;
};

// Builds a 24-bit w x h raster with every pixel written in the given colour.
std::unique_ptr<CRaster> Filled(int w, int h, RGBQUAD colour) {
    auto image = std::make_unique<CRaster>(w, h, 24, kImageUnknown);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) image->WritePixel(x, y, colour, false);
    return image;
}

bool Is(const CRaster& image, int x, int y, RGBQUAD colour) {
    return CRaster::ColorsEqual(image.ReadPixel(x, y), colour);
}

class DocLayers : public testing::Test {
protected:
    void SetUp() override {
        doc.SetUndoSteps(&undo);
        doc.m_workingImage = Filled(40, 30, kBlue);
    }
    CQivImagerDoc doc;
    RecordingUndo undo;
};

// At zoom 3, (11, 10) becomes 11/3 = 3.67 and 10/3 = 3.33, so 3 and 3 truncated. Rounding changes
// only x.
TEST_F(DocLayers, CoordinatesConvertByTheZoomWithOptionalRounding) {
    doc.ZoomFactor = 3.0f;
    POINT p{11, 10};
    doc.ViewToImage(&p, false);
    EXPECT_EQ(p.x, 3);
    EXPECT_EQ(p.y, 3);
    p = POINT{11, 10};
    doc.ViewToImage(&p, true);
    EXPECT_EQ(p.x, 4);  // 3.67 rounds up
    EXPECT_EQ(p.y, 3);
    // At zoom 1.5, left 3 becomes 4.5, right 5 becomes 7.5 and top 1 becomes 1.5. They truncate to
    // 4 and 7 and round to 5 and 2.
    doc.ZoomFactor = 1.5f;
    RECT r{3, 1, 5, 2};
    doc.ImageToView(&r, false);
    EXPECT_EQ(r.left, 4);
    EXPECT_EQ(r.right, 7);
    r = RECT{3, 1, 5, 2};
    doc.ImageToView(&r, true);
    EXPECT_EQ(r.left, 5);
    EXPECT_EQ(r.top, 2);
    // A null rectangle must be accepted without being touched or crashing.
    doc.ViewToImage(static_cast<RECT*>(nullptr), true);  // left alone
}

// A 10 x 10 selection at (10, 10) doubled by zoom 2 gives an outline box from 20 to 40. With the
// selection deleted there is neither outline nor box.
TEST_F(DocLayers, SelectionOutlineFollowsTheZoom) {
    doc.ZoomFactor = 2.0f;
    ASSERT_TRUE(doc.SetSelectionRegion(QRegion(10, 10, 10, 10), CRaster::RGN_COPY));
    ASSERT_TRUE(doc.UpdateSelectionOutline());
    RECT box{};
    ASSERT_TRUE(doc.GetOutlineBox(box));
    EXPECT_EQ(box.left, 20);
    EXPECT_EQ(box.top, 20);
    EXPECT_EQ(box.right, 40);
    EXPECT_EQ(box.bottom, 40);
    doc.m_workingImage->DeleteSelection();
    EXPECT_FALSE(doc.UpdateSelectionOutline());
    EXPECT_FALSE(doc.GetOutlineBox(box));
}

// The 10 x 8 piece lifted from (5, 5) covers x 5..14 and y 5..12 of the working image, so those
// pixels turn white and x 15 keeps its blue.
TEST_F(DocLayers, MakeFloatingLeavesAWhiteHoleAndMergeingPutsThePixelsBack) {
    doc.SetSelectionRegion(QRegion(5, 5, 10, 8), CRaster::RGN_COPY);
    doc.MakeFloating();
    ASSERT_TRUE(doc.m_floating);
    EXPECT_EQ(doc.m_floating->Width(), 10);
    EXPECT_EQ(doc.m_floating->Height(), 8);
    EXPECT_TRUE(Is(*doc.m_floating, 0, 0, kBlue));
    EXPECT_TRUE(Is(*doc.m_workingImage, 5, 5, kWhite));
    EXPECT_TRUE(Is(*doc.m_workingImage, 14, 12, kWhite));
    EXPECT_TRUE(Is(*doc.m_workingImage, 15, 12, kBlue));
    ASSERT_TRUE(doc.m_workingImage->Selection());  // now the floating selection's outline
    EXPECT_EQ(doc.PageChanged, 1);
    EXPECT_FALSE(doc.IsModified());  // lifted, the picture would paste back as it was
    doc.MakeFloating();  // already floating: nothing more
    // Only the first MakeFloating pushed a step; the second call, already floating, pushed none.
    EXPECT_EQ(undo.pushes, std::vector<int>{UNDO_WORKING_IMAGE | UNDO_FLOATING});

    // The outline must be current before MoveSelectionTo, which moves the lifted piece to the
    // given rectangle.
    doc.UpdateSelectionOutline();
    const RECT moveTo{20, 2, 30, 10};
    ASSERT_TRUE(doc.MoveSelectionTo(&moveTo));
    EXPECT_TRUE(doc.IsModified());  // moved, it changes the picture
    doc.AllSelected = 1;
    doc.CurrentTool = 5;
    // Merging also clears the selection and outline, resets AllSelected and sets CurrentTool back
    // to 1, as checked below.
    doc.MergeFloatingSelection(true);
    EXPECT_FALSE(doc.m_floating);
    EXPECT_FALSE(doc.m_workingImage->Selection());
    EXPECT_FALSE(doc.SelectionOutline);
    EXPECT_EQ(doc.AllSelected, 0);
    EXPECT_EQ(doc.CurrentTool, 1);
    EXPECT_TRUE(Is(*doc.m_workingImage, 5, 5, kWhite));  // the hole stays
    EXPECT_TRUE(Is(*doc.m_workingImage, 20, 2, kBlue));
    EXPECT_EQ(undo.pushes.back(), UNDO_WORKING_IMAGE | UNDO_FLOATING);
}

// A new selection while a piece floats discards that piece with one undo step. The hole it left
// stays white.
TEST_F(DocLayers, NewSelectionDropsTheFloatingSelectionWithAnUndoStep) {
    doc.SetSelectionRegion(QRegion(0, 0, 4, 4), CRaster::RGN_COPY);
    doc.MakeFloating();
    undo.pushes.clear();
    EXPECT_TRUE(doc.SetSelectionRegion(QRegion(10, 10, 4, 4), CRaster::RGN_COPY));
    EXPECT_FALSE(doc.m_floating);
    EXPECT_EQ(undo.pushes, std::vector<int>{UNDO_WORKING_IMAGE | UNDO_FLOATING});
    EXPECT_TRUE(Is(*doc.m_workingImage, 1, 1, kWhite));  // not pasted back
}

// At zoom 2 the 10 x 8 selection at (4, 4) spans view (8, 8, 28, 24), so the first rectangle
// matches its size. The 40 x 32 view rectangle halves to a 20 x 16 floating raster placed at 0.
TEST_F(DocLayers, ResizeFloatingResamplesToTheViewRectangle) {
    doc.ZoomFactor = 2.0f;
    doc.SetSelectionRegion(QRegion(4, 4, 10, 8), CRaster::RGN_COPY);
    doc.UpdateSelectionOutline();
    // The size it has: nothing is lifted or recorded.
    const RECT same{8, 8, 28, 24};
    EXPECT_TRUE(doc.ResizeFloating(&same));
    EXPECT_FALSE(doc.m_floating);
    EXPECT_TRUE(undo.pushes.empty());
    const RECT bigger{0, 0, 40, 32};
    EXPECT_TRUE(doc.ResizeFloating(&bigger));
    ASSERT_TRUE(doc.m_floating);
    EXPECT_EQ(doc.m_floating->Width(), 20);
    EXPECT_EQ(doc.m_floating->Height(), 16);
    RECT box{};
    doc.m_workingImage->SelectionBox(box);
    EXPECT_EQ(box.left, 0);
    EXPECT_EQ(box.right, 20);
    EXPECT_EQ(box.bottom, 16);
    ASSERT_TRUE(doc.GetOutlineBox(box));
    EXPECT_EQ(box.right, 40);
    // The last step recorded is for the floating layer alone.
    EXPECT_EQ(undo.pushes.back(), UNDO_FLOATING);
}

// The 6 x 4 piece is centred on (15, 15) of the 10..20 rectangle: 15 - 3 = 12 and 15 - 2 = 13,
// giving the box (12, 13, 18, 17).
TEST_F(DocLayers, FloatingOutlineIsCentredOnTheSelectionRect) {
    doc.SetSelectionRegion(QRegion(0, 0, 6, 4), CRaster::RGN_COPY);
    doc.MakeFloating();
    doc.SelectionRect = RECT{10, 10, 20, 20};
    ASSERT_TRUE(doc.UpdateFloatingOutline());
    RECT box{};
    doc.m_workingImage->SelectionBox(box);
    EXPECT_EQ(box.left, 12);
    EXPECT_EQ(box.top, 13);
    EXPECT_EQ(box.right, 18);
    EXPECT_EQ(box.bottom, 17);
}

// The order is: the page photo when composed and PhotoActive, then the inner image, then the
// working image. With a selection, the selection is lifted and the floating raster is the target.
TEST_F(DocLayers, TargetLayerRule) {
    doc.PageMode = kPageModeComposed;
    doc.PhotoActive = 1;
    doc.m_pagePhoto = Filled(8, 8, kBlue);
    doc.m_workingImage->SetInnerImage(Filled(4, 4, kBlue));
    int kind = 0;
    EXPECT_EQ(doc.TargetLayer(&kind), doc.m_pagePhoto.get());
    EXPECT_EQ(kind, UNDO_PAGE_PHOTO);
    doc.PhotoActive = 0;
    EXPECT_EQ(doc.TargetLayer(&kind), doc.m_workingImage->InnerImage());
    EXPECT_EQ(kind, UNDO_INNER_IMAGE);
    doc.m_workingImage->SetInnerImage(nullptr);
    EXPECT_EQ(doc.TargetLayer(&kind), doc.m_workingImage.get());
    EXPECT_EQ(kind, UNDO_WORKING_IMAGE);
    doc.SetSelectionRegion(QRegion(0, 0, 4, 4), CRaster::RGN_COPY);
    CRaster* target = doc.TargetLayer(&kind);  // the selection is lifted first
    ASSERT_TRUE(doc.m_floating);
    EXPECT_EQ(target, doc.m_floating.get());
    EXPECT_EQ(kind, UNDO_FLOATING);
}

// Placement (10, 20, 50, 40) grown by border 2 on each side is (8, 18, 52, 42). At scale 2 that is
// (16, 36, 104, 84), a 88 x 48 rectangle. A finished page has no frame region.
TEST_F(DocLayers, PhotoFrameRegionCoversPlacementAndBorderAtTheZoom) {
    doc.PageMode = kPageModeComposed;
    doc.m_pagePhoto = Filled(20, 10, kBlue);
    doc.m_pagePhoto->ResetShape();
    doc.m_pagePhoto->SetPlacement(RECT{10, 20, 50, 40});
    doc.m_pagePhoto->SetBorder(2, 0);
    auto framed = doc.GetPhotoFrameRegion(true, 2.0f, 2.0f, false);
    ASSERT_TRUE(framed);
    EXPECT_EQ(framed->boundingRect(), QRect(16, 36, 88, 48));
    EXPECT_FALSE(doc.PhotoFrameRegion);  // not stored
    doc.ZoomFactor = 1.0f;
    doc.RebuildPhotoFrameRegion();
    ASSERT_TRUE(doc.PhotoFrameRegion);
    EXPECT_EQ(doc.PhotoFrameRegion->boundingRect(), QRect(8, 18, 44, 24));
    doc.PageMode = kPageModeFinished;
    EXPECT_FALSE(doc.GetPhotoFrameRegion(false, 1.0f, 1.0f, false));
}

// The region lies at view x 15..24. With the origin scrolled by 5, the photo covers surface x
// 10..19, which keeps its grey. Elsewhere the dots run four white then four black by x.
TEST_F(DocLayers, MarchingDotsAlternateAndSkipThePagePhoto) {
    doc.PageMode = kPageModeComposed;
    doc.m_pagePhoto = Filled(4, 4, kBlue);
    doc.PhotoFrameRegion = QRegion(15, 0, 10, 10);  // view coordinates
    QImage surface(40, 4, QImage::Format_RGB32);
    surface.fill(Qt::gray);
    QPainter painter(&surface);
    MarchingDots dots{&doc, &painter, POINT{5, 0}, 0};  // scrolled: the photo is at x 10..19
    for (int x = 0; x < 40; ++x) MarchingDotProc(x, 1, &dots);
    painter.end();
    EXPECT_EQ(dots.count, 8);
    for (int x = 0; x < 40; ++x) {
        SCOPED_TRACE(x);
        const QRgb expected = (x >= 10 && x < 20) ? QColor(Qt::gray).rgb()
                              : (x % 8) < 4       ? QColor(Qt::white).rgb()
                                                  : QColor(Qt::black).rgb();
        EXPECT_EQ(surface.pixel(x, 1), expected);
    }
}

// The floating piece is moved to (20, 2), and a red 4 x 4 inner image is placed at (30, 20),
// before printing.
TEST_F(DocLayers, PrintedPictureMergesTheLayersFromCopies) {
    constexpr RGBQUAD kRed{0, 0, 200, 0};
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
    EXPECT_TRUE(Is(*printed, 6, 6, kWhite));  // the hole the lifted selection left
    EXPECT_TRUE(Is(*printed, 21, 3, kBlue));  // the floating selection where it was moved
    EXPECT_TRUE(Is(*printed, 31, 21, kRed));  // the inner image merged in
    EXPECT_FALSE(printed->InnerImage());

    // The document keeps its layers: printing is not an edit.
    EXPECT_TRUE(doc.m_floating);
    EXPECT_TRUE(doc.m_workingImage->InnerImage());
    // The inner image was merged only into the printed copy, so the working image under it is
    // still blue.
    EXPECT_TRUE(Is(*doc.m_workingImage, 31, 21, kBlue));

    // A document with no working image has no picture to print.
    CQivImagerDoc empty;
    EXPECT_FALSE(empty.PrintedPicture());
}

}  // namespace
