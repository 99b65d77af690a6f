// The document's own commands and its side of copy and paste.
#include <gtest/gtest.h>

#include "editor/strings/ImagerCommands.h"
#include "editor/strings/ImagerStrings.h"
#include "editor/document/QivImagerDoc.h"
#include "tests/editor/DocFixtures.h"

namespace {

using doctest::Solid;

// Adds to the recording views the three things these tests need: the information messages shown,
// and a scroll position and client size the document reads back. Tests set the last two directly.
class CommandViews : public doctest::RecordingViews {
public:
    // Keeps every message in order, so a test can check both which message came and how many came.
    void ShowInformation(const std::string& text) override { information.push_back(text); }
    POINT ScrollPosition() override { return scroll; }
    SIZE ClientSize() override { return client; }

    std::vector<std::string> information;
    POINT scroll{0, 0};
    // A zero size stands for a window not yet shown; the best-fit test relies on that.
    SIZE client{0, 0};
};

// Builds a document whose working image is a solid w x h picture, red by default, with views
// attached.
struct Editing {
    CommandViews views;
    CQivImagerDoc doc;
    explicit Editing(int w = 40, int h = 30, QColor colour = Qt::red) {
        RegisterImagerStrings();
        doc.m_workingImage = std::make_unique<CRaster>();
        const QImage picture = Solid(w, h, colour);
        doc.m_workingImage->CreateFromBitmap(&picture);
        doc.SetViews(&views);
    }
    // On the default red picture this gives rgbRed 255 and rgbGreen 0. A white hole shows as
    // rgbGreen 255.
    RGBQUAD At(int x, int y) const { return doc.m_workingImage->ReadPixel(x, y); }
};

// With no selection, the operation only shows the message and leaves the picture red.
TEST(DocCommands, ImageOperationsNeedSomethingToWorkOn) {
    Editing e;
    e.doc.OnImageOperation(ID_GRAY_SCALE);
    EXPECT_EQ(e.views.information, std::vector<std::string>{"Please select a region first!"});
    EXPECT_EQ(e.At(5, 5).rgbRed, 255);

    // With a rectangle selected the selection is lifted (one step) and turned (a second step);
    // the working image keeps a white hole until the piece is merged.
    e.doc.m_workingImage->SetSelection(QRegion(10, 10, 10, 10), CRaster::RGN_COPY);
    // The 10 x 10 selection starts at (10, 10), so floating pixel (2, 2) lies over image pixel
    // (12, 12). There the working image has gone white, green 255, while the piece is grey, red
    // equal to green. Undoing twice takes back the turn and then the lift.
    e.doc.OnImageOperation(ID_GRAY_SCALE);
    ASSERT_TRUE(e.doc.m_floating);
    const RGBQUAD grey = e.doc.m_floating->ReadPixel(2, 2);
    EXPECT_EQ(grey.rgbRed, grey.rgbGreen);
    EXPECT_EQ(e.At(12, 12).rgbGreen, 255);
    EXPECT_EQ(e.doc.OnUpdateEditUndo().enabled, true);
    e.doc.OnEditUndo();
    e.doc.OnEditUndo();
    EXPECT_FALSE(e.doc.m_floating);
    EXPECT_EQ(e.At(12, 12).rgbGreen, 0);
}

// Each direction is stepped twice. 8 becomes 16, and the second step stays at 16; 0.125 becomes
// 0.0625, and it stays there. Zooming with no point leaves the anchor at -1.
TEST(DocCommands, ZoomStepsStayWithinSixteenthAndSixteen) {
    Editing e;
    e.doc.ZoomFactor = 8.0f;
    e.doc.OnZoomAt(true);
    e.doc.OnZoomAt(true);
    EXPECT_FLOAT_EQ(e.doc.ZoomFactor, 16.0f);
    e.doc.ZoomFactor = 0.125f;
    e.doc.OnZoomAt(false);
    e.doc.OnZoomAt(false);
    EXPECT_FLOAT_EQ(e.doc.ZoomFactor, 0.0625f);
    EXPECT_EQ(e.doc.m_zoomAnchor[0], -1);
}

// The fit takes the smaller of the client-to-image ratios: min(800/4000, 600/3000) = 0.2. A client
// with zero height gives no fit, and FitZoomTo returns false, so the zoom never becomes zero.
TEST(DocCommands, BestFitUsesTheClientAndNeverGivesZoomZero) {
    Editing e(4000, 3000);
    e.doc.ZoomFactor = 1.0f;
    // Before a window is shown its client has no size: the zoom stays.
    e.doc.OnBestFit();
    EXPECT_FLOAT_EQ(e.doc.ZoomFactor, 1.0f);
    e.views.client = SIZE{800, 0};
    EXPECT_FALSE(e.doc.FitZoomTo(e.views.client));
    EXPECT_FLOAT_EQ(e.doc.ZoomFactor, 1.0f);
    e.views.client = SIZE{800, 600};
    e.doc.OnBestFit();
    EXPECT_FLOAT_EQ(e.doc.ZoomFactor, 0.2f);
}

// Select All toggles: the second call clears both the flag and the selection.
TEST(DocCommands, SelectAllTwiceReleasesTheSelection) {
    Editing e;
    e.doc.OnSelectAll();
    EXPECT_EQ(e.doc.AllSelected, 1);
    ASSERT_TRUE(e.doc.m_workingImage->Selection());
    e.doc.OnSelectAll();
    EXPECT_EQ(e.doc.AllSelected, 0);
    EXPECT_FALSE(e.doc.m_workingImage->Selection());
}

// The quarter point of 888 x 622 is (222, 155), with 622/4 rounded down. The 400 x 300 photo is
// placed as 414 x 310, within half the page (444 x 311).
TEST(DocCommands, AddPhotoPlacesAtTheQuarterPointWithinHalfTheImage) {
    Editing e(888, 622);
    auto photo = std::make_unique<CRaster>();
    const QImage picture = Solid(400, 300, Qt::blue);
    photo->CreateFromBitmap(&picture);
    e.doc.AddPhoto(std::move(photo));
    ASSERT_TRUE(e.doc.m_workingImage->InnerImage());
    const RECT r = e.doc.m_workingImage->InnerImage()->Placement();
    EXPECT_EQ(r.left, 222);
    EXPECT_EQ(r.top, 155);
    EXPECT_EQ(r.right, 636);
    EXPECT_EQ(r.bottom, 465);
    // Delete takes the added photo away again.
    e.doc.OnEditDelete();
    EXPECT_FALSE(e.doc.m_workingImage->InnerImage());
}

// The fill tool's fill of each kind of layer is one step: Undo gives the layer back as it was,
// Redo fills it again.
TEST(DocCommands, AFillOfEachLayerIsOneStep) {
    // RGBQUAD's byte order is blue, green, red, reserved, so this value is pure blue.
    constexpr RGBQUAD kBlue{255, 0, 0, 0};
    enum Layer { kPicture, kLifted, kPagePhoto };
    for (const Layer which : {kPicture, kLifted, kPagePhoto}) {
        SCOPED_TRACE(which);
        Editing e;
        if (which == kLifted) {
            e.doc.m_workingImage->SetSelection(QRegion(5, 5, 10, 10), CRaster::RGN_COPY);
            e.doc.MakeFloating();
        } else if (which == kPagePhoto) {
            e.doc.PageMode = kPageModeComposed;
            // A 12 x 8 photo at 24 bits, standing as the composed page's photo layer.
            e.doc.m_pagePhoto = std::make_unique<CRaster>(12, 8, 24, kImageUnknown);
        }
        // The layer is fetched again after every step, because Undo and Redo may replace the
        // raster the document holds.
        const auto layer = [&e, which]() -> CRaster* {
            return which == kPicture  ? e.doc.m_workingImage.get()
                   : which == kLifted ? e.doc.m_floating.get()
                                      : e.doc.m_pagePhoto.get();
        };
        ASSERT_TRUE(layer());
        // The pixel before the fill, which Undo must bring back.
        const RGBQUAD was = layer()->ReadPixel(2, 2);
        e.doc.FillLayerAt(*layer(), kBlue, 2, 2);
        ASSERT_TRUE(layer());
        EXPECT_TRUE(CRaster::ColorsEqual(layer()->ReadPixel(2, 2), kBlue));
        e.doc.OnEditUndo();
        ASSERT_TRUE(layer());
        EXPECT_TRUE(CRaster::ColorsEqual(layer()->ReadPixel(2, 2), was));
        e.doc.OnEditRedo();
        ASSERT_TRUE(layer());
        EXPECT_TRUE(CRaster::ColorsEqual(layer()->ReadPixel(2, 2), kBlue));
    }
}

// One document serves all cases. Each case ends with the second command having returned to the
// rectangle tool, so the next case also starts from the rectangle.
TEST(DocCommands, ToolSwitchesToggleBackToTheRectangle) {
    Editing e;
    struct Case {
        int command;
        int tool;
    };
    for (const Case c : {Case{ID_SELECT_ELLIPSE, kToolEllipse}, Case{ID_SELECT_FREEFORM, kToolFreeForm},
                         Case{ID_FILL_COLOR, kToolFill}, Case{ID_PICK_COLOR, kToolPick},
                         Case{ID_ZOOM_IN, kToolZoomIn}, Case{ID_ZOOM_OUT, kToolZoomOut}}) {
        e.doc.OnToolCommand(c.command);
        EXPECT_EQ(e.doc.CurrentTool, c.tool) << c.command;
        EXPECT_TRUE(e.doc.OnUpdateCommand(c.command, false, false, false).pressed) << c.command;
        e.doc.OnToolCommand(c.command);
        EXPECT_EQ(e.doc.CurrentTool, kToolRectangle) << c.command;
    }
}

// The ellipse fills the 40 x 20 box at (10, 10). Its piece keeps the shape: corner (0, 0) lies
// outside and centre (20, 10) inside.
TEST(DocPaste, CopyKeepsTheShapeAndPasteLandsAtTheVisibleTopLeft) {
    Editing e(100, 80);
    e.doc.m_workingImage->SetSelection(QRegion(QRect(10, 10, 40, 20), QRegion::Ellipse),
                                       CRaster::RGN_COPY);
    std::unique_ptr<CRaster> piece = e.doc.CopySelectionImage();
    ASSERT_TRUE(piece);
    EXPECT_EQ(piece->Width(), 40);
    ASSERT_TRUE(piece->Selection());
    EXPECT_FALSE(piece->Selection()->contains(QPoint(0, 0)));  // outside the ellipse
    EXPECT_TRUE(piece->Selection()->contains(QPoint(20, 10)));

    Editing other(100, 80, Qt::green);
    other.doc.ZoomFactor = 2.0f;
    // At zoom 2, scroll (60, 40) divides to image (30, 20), so the piece covers 30..70 x 20..40.
    // Pixel (50, 30) is the ellipse's centre: green until the merge, red after it.
    other.views.scroll = POINT{60, 40};  // view pixels: image (30, 20)
    other.doc.PastePiece(std::move(piece));
    ASSERT_TRUE(other.doc.m_floating);
    RECT box{};
    other.doc.m_workingImage->SelectionBox(box);
    EXPECT_EQ(box.left, 30);
    EXPECT_EQ(box.top, 20);
    // The pasted piece floats: the picture under it is unchanged until it is merged.
    EXPECT_EQ(other.At(50, 30).rgbGreen, 255);
    other.doc.MergeFloatingSelection(true);
    EXPECT_EQ(other.At(50, 30).rgbRed, 255);
}

// Copy comes before removal, as a cut does. The removal whitens the 10 x 10 square and clears the
// selection; Undo restores the red, green 0 again.
TEST(DocPaste, CutLeavesAWhiteHoleThatUndoFills) {
    Editing e;
    e.doc.m_workingImage->SetSelection(QRegion(5, 5, 10, 10), CRaster::RGN_COPY);
    ASSERT_TRUE(e.doc.CopySelectionImage());
    e.doc.RemoveCutSelection();
    EXPECT_EQ(e.At(8, 8).rgbGreen, 255);
    EXPECT_FALSE(e.doc.m_workingImage->Selection());
    e.doc.OnEditUndo();
    EXPECT_EQ(e.At(8, 8).rgbGreen, 0);
}

// Delete and Cut of a lifted piece keep the piece itself for Undo, where a copy of a photo-sized
// piece would stop the window; Undo brings it back floating where it lay.
TEST(DocPaste, DeleteAndCutOfALiftedPieceKeepThePieceItselfForUndo) {
    // Runs the same check for Delete and for Cut.
    for (const bool cut : {false, true}) {
        SCOPED_TRACE(cut ? "cut" : "delete");
        Editing e;
        e.doc.m_workingImage->SetSelection(QRegion(5, 6, 10, 10), CRaster::RGN_COPY);
        e.doc.MakeFloating();
        ASSERT_TRUE(e.doc.m_floating);
        // Kept only for comparing addresses: after Undo the document must hold this same raster.
        const CRaster* piece = e.doc.m_floating.get();
        if (cut)
            e.doc.RemoveCutSelection();
        else
            e.doc.OnEditDelete();
        EXPECT_FALSE(e.doc.m_floating);
        EXPECT_FALSE(e.doc.m_workingImage->Selection());
        EXPECT_EQ(e.At(8, 8).rgbGreen, 255);  // the lifted place stays white
        e.doc.OnEditUndo();
        ASSERT_TRUE(e.doc.m_floating);
        EXPECT_EQ(e.doc.m_floating.get(), piece) << "the step held a copy";
        EXPECT_EQ(e.doc.m_floating->ReadPixel(2, 2).rgbRed, 255);
        RECT box{};
        e.doc.m_workingImage->SelectionBox(box);
        EXPECT_EQ(box.left, 5);
        EXPECT_EQ(box.top, 6);
    }
}

// A picture of 800 x 600 is refused with one message, while one of 900 x 700 is accepted.
TEST(DocPaste, BackgroundFrameCopiesItsRectangleAndLeavesNoSelection) {
    Editing small(800, 600);
    EXPECT_FALSE(small.doc.StartBackgroundFrame());
    EXPECT_EQ(small.views.information.size(), 1u);

    Editing e(900, 700);
    ASSERT_TRUE(e.doc.StartBackgroundFrame());
    e.doc.EnterBackgroundFrameTool();
    EXPECT_EQ(e.doc.CurrentTool, kToolBackgroundFrame);
    // A rectangle of (898 - 10) x (642 - 20) gives a piece of 888 x 622. Taking it returns to the
    // rectangle tool and leaves no selection and no outline.
    e.doc.BackgroundFrameRect = RECT{10, 20, 898, 642};
    std::unique_ptr<CRaster> piece = e.doc.TakeBackgroundFrame();
    ASSERT_TRUE(piece);
    EXPECT_EQ(piece->Width(), 888);
    EXPECT_EQ(piece->Height(), 622);
    EXPECT_EQ(e.doc.CurrentTool, kToolRectangle);
    EXPECT_FALSE(e.doc.m_workingImage->Selection());
    EXPECT_FALSE(e.doc.SelectionOutline);

    // The piece pasted on a green 888 x 622 page reaches the far corner (887, 621), turning it
    // red; Undo makes it green again.
    Editing page(888, 622, Qt::green);
    page.doc.PasteBackgroundPiece(*piece);
    EXPECT_EQ(page.At(887, 621).rgbRed, 255);
    page.doc.OnEditUndo();
    EXPECT_EQ(page.At(887, 621).rgbRed, 0);
}

}  // namespace
