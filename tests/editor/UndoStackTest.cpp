/*
 * Tests the document's undo stack through CQivImagerDoc. Steps may cover the working image, the
 * floating selection, the page photo or the inner image. Each may be pushed by the document or
 * given a caller's copy, and must restore its layer exactly, with alpha, regions, placement,
 * border and inner image. Other tests cover pasting, moving and lifting a floating selection, the
 * photo outline, the limit of twelve undoable steps with the menu texts, the loss of the redo side
 * after a new edit, pushes that make no step, and the flags and view updates left by undo and
 * redo.
 */
#include "editor/document/UndoStack.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "editor/strings/ImagerStrings.h"
#include "editor/document/QivImagerDoc.h"
#include "tests/editor/DocFixtures.h"

namespace {

using namespace doctest;

// The colour of the hole a lifted selection leaves.
constexpr RGBQUAD kHoleColour{255, 255, 255, 0};

// Every pixel different, so a shifted or partial restore shows.
std::unique_ptr<CRaster> Pattern(int w, int h, int seed) {
    // Blue depends on x and the seed, green on y, and red on the seed alone, so layers with
    // different seeds differ everywhere.
    auto image = std::make_unique<CRaster>(w, h, 24, kImageUnknown);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image->WritePixel(x, y, RGBQUAD{BYTE(x * 5 + seed), BYTE(y * 7), BYTE(seed * 3), 0},
                              false);
    return image;
}

// A layer with everything an undo copy must keep: alpha, selection, shape, an inner image with
// its placement and border.
std::unique_ptr<CRaster> RichLayer(int w, int h, int seed) {
    auto image = Pattern(w, h, seed);
    image->CreateAlpha();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) image->SetAlphaAt(x, y, BYTE(x + y + seed));
    image->SetSelection(QRegion(2, 3, 5, 4), CRaster::RGN_COPY);
    // The shape leaves out the last column and the last two rows, so it differs from a
    // full-picture shape.
    image->CombineShape(QRegion(0, 0, w - 1, h - 2), CRaster::RGN_COPY);
    auto inner = Pattern(6, 4, seed + 1);
    inner->ResetShape();
    // The inner image gets its own shape, placement and border, so a copy that loses any of them
    // shows.
    inner->SetPlacement(RECT{1, 2, 13, 10});
    inner->SetBorder(2, RGB(9, 8, 7));
    image->SetInnerImage(std::move(inner));
    return image;
}

void ExpectSame(const CRaster* a, const CRaster* b) {
    // Both must be present or both null; a null pair counts as equal, which ends the recursion
    // over inner images.
    ASSERT_EQ(a == nullptr, b == nullptr);
    if (!a)
        return;
    ASSERT_EQ(a->DibSize(), b->DibSize());
    EXPECT_EQ(std::memcmp(a->Dib(), b->Dib(), a->DibSize()), 0) << "pixels";
    ASSERT_EQ(a->HasAlpha(), b->HasAlpha());
    if (a->HasAlpha()) {
        // Alpha is compared as one byte per pixel, width * height bytes.
        EXPECT_EQ(std::memcmp(a->Alpha(), b->Alpha(), size_t(a->Width()) * a->Height()), 0);
    }
    // Wrapping in std::optional makes a missing region unequal to any present one.
    EXPECT_EQ(a->Selection() ? std::optional(*a->Selection()) : std::nullopt,
              b->Selection() ? std::optional(*b->Selection()) : std::nullopt);
    EXPECT_EQ(a->Shape() ? std::optional(*a->Shape()) : std::nullopt,
              b->Shape() ? std::optional(*b->Shape()) : std::nullopt);
    EXPECT_EQ(QRect(QPoint(a->Placement().left, a->Placement().top),
                    QPoint(a->Placement().right, a->Placement().bottom)),
              QRect(QPoint(b->Placement().left, b->Placement().top),
                    QPoint(b->Placement().right, b->Placement().bottom)));
    EXPECT_EQ(a->BorderWidth(), b->BorderWidth());
    EXPECT_EQ(a->BorderColor(), b->BorderColor());
    ExpectSame(a->InnerImage(), b->InnerImage());
}

std::unique_ptr<CRaster> Copy(const CRaster* layer) {
    // A null layer gives a null copy, so a missing layer can be recorded and compared too.
    return layer ? std::make_unique<CRaster>(*layer, true, true) : nullptr;
}

// An edit as the commands make it: one step pushed, then the working image negated.
void Edit(CQivImagerDoc& doc) {
    // The step is pushed before the change, so it holds the image as it was before the negation.
    doc.PushUndoStep(UNDO_WORKING_IMAGE);
    doc.m_workingImage->Negate();
}

class UndoStack : public testing::Test {
protected:
    void SetUp() override {
        RegisterImagerStrings();
        // views records the hints and status texts the document sends, which the last fixture test
        // reads.
        doc.SetViews(&views);
        doc.m_workingImage = RichLayer(40, 30, 1);
    }
    RecordingViews views;
    CQivImagerDoc doc;
};

// Each kind of step: how the live layer is reached, how the step is pushed, how it is changed.
struct LayerCase {
    const char* name;
    std::function<CRaster*(CQivImagerDoc&)> layer;
    std::function<void(CQivImagerDoc&)> push;
};

TEST_F(UndoStack, UndoAndRedoOfEveryKindRestoreTheLayerExactly) {
    // Each kind appears twice: pushed by the document from the live layer, and given a copy made
    // here with Copy.
    const LayerCase cases[] = {
        {"working image", [](CQivImagerDoc& d) { return d.m_workingImage.get(); },
         [](CQivImagerDoc& d) { d.PushUndoStep(UNDO_WORKING_IMAGE); }},
        {"working image given", [](CQivImagerDoc& d) { return d.m_workingImage.get(); },
         [](CQivImagerDoc& d) {
             d.PushImageStep(Copy(d.m_workingImage.get()), UNDO_WORKING_IMAGE);
         }},
        {"floating", [](CQivImagerDoc& d) { return d.m_floating.get(); },
         [](CQivImagerDoc& d) { d.PushUndoStep(UNDO_FLOATING); }},
        {"floating given", [](CQivImagerDoc& d) { return d.m_floating.get(); },
         [](CQivImagerDoc& d) { d.PushImageStep(Copy(d.m_floating.get()), UNDO_FLOATING); }},
        {"page photo", [](CQivImagerDoc& d) { return d.m_pagePhoto.get(); },
         [](CQivImagerDoc& d) { d.PushPhotoCopyStep(); }},
        {"page photo given", [](CQivImagerDoc& d) { return d.m_pagePhoto.get(); },
         [](CQivImagerDoc& d) { d.PushPhotoStep(Copy(d.m_pagePhoto.get())); }},
        {"inner image", [](CQivImagerDoc& d) { return d.m_workingImage->InnerImage(); },
         [](CQivImagerDoc& d) { d.PushUndoStep(UNDO_INNER_IMAGE); }},
        {"inner image given", [](CQivImagerDoc& d) { return d.m_workingImage->InnerImage(); },
         [](CQivImagerDoc& d) {
             d.PushLayerStep(Copy(d.m_workingImage->InnerImage()), UNDO_INNER_IMAGE);
         }},
    };
    for (const LayerCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case starts from a new document holding all three layers, so earlier cases leave
        // no steps behind.
        CQivImagerDoc d;
        d.m_workingImage = RichLayer(40, 30, 1);
        d.m_floating = RichLayer(12, 10, 2);
        d.m_pagePhoto = RichLayer(20, 16, 3);
        // Floating steps record the position of this selection, as entry x and y show in a later
        // test.
        d.m_workingImage->SetSelection(QRegion(4, 5, 12, 10), CRaster::RGN_COPY);
        // The state before is taken ahead of the push, and the state after once every part
        // ExpectSame compares has been changed.
        const auto before = Copy(c.layer(d));
        c.push(d);
        // The edit: other pixels, no alpha, other regions, no inner image.
        CRaster& live = *c.layer(d);
        live.Negate();
        live.DeleteAlpha();
        live.SetSelection(QRegion(0, 0, 3, 3), CRaster::RGN_COPY);
        live.CombineShape(QRegion(1, 1, 2, 2), CRaster::RGN_COPY);
        live.SetInnerImage(nullptr);
        const auto after = Copy(&live);

        // Undo, redo, undo: the second undo checks that the step still restores the earlier state
        // after a redo.
        d.OnEditUndo();
        ExpectSame(c.layer(d), before.get());
        d.OnEditRedo();
        ExpectSame(c.layer(d), after.get());
        d.OnEditUndo();
        ExpectSame(c.layer(d), before.get());
    }
}

TEST_F(UndoStack, UndoOfAPasteRemovesTheFloatingSelectionAndRedoPutsItBackInPlace) {
    doc.m_workingImage->DeleteSelection();
    doc.PhotoActive = 1;
    // The step records the state before the paste, so undo must take away everything set up after
    // it.
    doc.PushUndoStep(UNDO_FLOATING);  // the paste: there was no floating selection
    doc.m_floating = Pattern(8, 6, 4);
    doc.m_floating->SetSelection(QRegion(0, 0, 8, 3) + QRegion(0, 3, 4, 3), CRaster::RGN_COPY);
    doc.m_workingImage->SetSelection(QRegion(10, 11, 8, 6), CRaster::RGN_COPY);
    doc.ZoomFactor = 2.0f;
    // The outline is built here, so undo can be seen to remove it.
    doc.UpdateSelectionOutline();

    doc.OnEditUndo();
    EXPECT_FALSE(doc.m_floating);
    EXPECT_FALSE(doc.m_workingImage->Selection());
    EXPECT_FALSE(doc.SelectionOutline);

    doc.OnEditRedo();
    ASSERT_TRUE(doc.m_floating);
    // The floating region is moved by the working selection's top-left, (10, 11).
    const QRegion placed = (QRegion(0, 0, 8, 3) + QRegion(0, 3, 4, 3)).translated(10, 11);
    ASSERT_TRUE(doc.m_workingImage->Selection());
    EXPECT_EQ(*doc.m_workingImage->Selection(), placed);
    ASSERT_TRUE(doc.SelectionOutline);
    // At zoom 2 the placed box (10, 11, 8, 6) becomes (20, 22, 16, 12).
    EXPECT_EQ(doc.SelectionOutline->boundingRect(), QRect(20, 22, 16, 12));
    // Redo clears PhotoActive, which was set to 1 before the paste.
    EXPECT_EQ(doc.PhotoActive, 0);
}

TEST_F(UndoStack, UndoOfAMovedFloatingSelectionPutsItWhereItLay) {
    // A floating selection without a region of its own is its whole rectangle.
    doc.m_floating = Pattern(8, 6, 4);
    doc.m_workingImage->SetSelection(QRegion(3, 4, 8, 6), CRaster::RGN_COPY);
    doc.PushUndoStep(UNDO_FLOATING);
    // The step was pushed with the selection at (3, 4), so undo returns it there and redo returns
    // it to (20, 15).
    doc.m_workingImage->MoveSelectionTo(20, 15);

    doc.OnEditUndo();
    EXPECT_EQ(*doc.m_workingImage->Selection(), QRegion(3, 4, 8, 6));
    doc.OnEditRedo();
    EXPECT_EQ(*doc.m_workingImage->Selection(), QRegion(20, 15, 8, 6));
}

TEST_F(UndoStack, LiftingASelectionIsUndoneAndRedoneWithItsPixels) {
    doc.m_workingImage = Pattern(40, 30, 1);
    const auto original = Copy(doc.m_workingImage.get());
    doc.m_workingImage->SetSelection(QRegion(5, 6, 10, 8), CRaster::RGN_COPY);
    // MakeFloating makes a step of its own, as the undo that follows shows, and leaves the hole
    // colour in the lifted area.
    doc.MakeFloating();
    ASSERT_TRUE(doc.m_floating);
    ASSERT_TRUE(CRaster::ColorsEqual(doc.m_workingImage->ReadPixel(7, 8), kHoleColour));

    doc.OnEditUndo();
    EXPECT_FALSE(doc.m_floating);
    EXPECT_FALSE(doc.m_workingImage->Selection());
    // Undo puts every pixel of the original back, compared byte for byte over the image data.
    EXPECT_EQ(std::memcmp(doc.m_workingImage->Bits(), original->Bits(), original->ImageSize()), 0);

    doc.OnEditRedo();
    ASSERT_TRUE(doc.m_floating);
    EXPECT_EQ(*doc.m_workingImage->Selection(), QRegion(5, 6, 10, 8));
    EXPECT_TRUE(CRaster::ColorsEqual(doc.m_workingImage->ReadPixel(7, 8), kHoleColour));
}

TEST_F(UndoStack, PagePhotoStepRebuildsOrDropsThePhotoOutline) {
    doc.PageMode = kPageModeComposed;
    // Undoing this step must remove both the photo and the frame region built after it.
    doc.PushPhotoCopyStep();  // there was no page photo
    doc.m_pagePhoto = Pattern(10, 10, 5);
    doc.m_pagePhoto->ResetShape();
    doc.m_pagePhoto->SetPlacement(RECT{4, 4, 14, 14});
    doc.RebuildPhotoFrameRegion();
    ASSERT_TRUE(doc.PhotoFrameRegion);

    doc.OnEditUndo();
    EXPECT_FALSE(doc.m_pagePhoto);
    EXPECT_FALSE(doc.PhotoFrameRegion);
    doc.ZoomFactor = 2.0f;
    doc.OnEditRedo();
    ASSERT_TRUE(doc.PhotoFrameRegion);
    // Redo rebuilds the frame at the current zoom: placement (4,4)-(14,14) times 2 gives the box
    // (8, 8, 20, 20).
    EXPECT_EQ(doc.PhotoFrameRegion->boundingRect(), QRect(8, 8, 20, 20));
}

TEST_F(UndoStack, ThirteenEditsLeaveTwelveToUndoCountingDown) {
    // The first edit is made by hand so its result can be kept; twelve more follow through Edit.
    const auto original = Copy(doc.m_workingImage.get());
    doc.PushUndoStep(UNDO_WORKING_IMAGE);
    doc.m_workingImage->FillBytes(0x11);
    const auto afterFirst = Copy(doc.m_workingImage.get());
    for (int edit = 2; edit <= 13; ++edit) Edit(doc);

    // Only twelve of the thirteen steps can be undone: the count in the menu text runs from 12
    // down to 1, then the command is disabled at 0.
    for (int steps = 12; steps >= 1; --steps) {
        const CommandUpdate undo = doc.OnUpdateEditUndo();
        EXPECT_TRUE(undo.enabled);
        EXPECT_EQ(undo.text, "&Undo (" + std::to_string(steps) + ")\tCtrl+Z");
        doc.OnEditUndo();
    }
    const CommandUpdate undo = doc.OnUpdateEditUndo();
    EXPECT_FALSE(undo.enabled);
    EXPECT_EQ(undo.text, "&Undo (0)\tCtrl+Z");
    ExpectSame(doc.m_workingImage.get(), afterFirst.get());  // the first edit stays

    // All twelve redo again, up to the last edit.
    for (int steps = 0; steps < 12; ++steps) {
        EXPECT_TRUE(doc.OnUpdateEditRedo().enabled);
        // Redo carries no text, while undo shows its count.
        EXPECT_FALSE(doc.OnUpdateEditRedo().text);
        doc.OnEditRedo();
    }
    EXPECT_FALSE(doc.OnUpdateEditRedo().enabled);
    doc.OnEditRedo();  // nothing to redo: nothing happens
    EXPECT_EQ(doc.OnUpdateEditUndo().text, "&Undo (12)\tCtrl+Z");
}

TEST_F(UndoStack, ANewEditAfterUndoDropsTheRedoSide) {
    Edit(doc);
    Edit(doc);
    doc.OnEditUndo();
    EXPECT_TRUE(doc.OnUpdateEditRedo().enabled);
    // The new edit drops the one redo step, leaving two undo steps: the first edit and this one.
    Edit(doc);
    EXPECT_FALSE(doc.OnUpdateEditRedo().enabled);
    EXPECT_EQ(doc.OnUpdateEditUndo().text, "&Undo (2)\tCtrl+Z");
}

// Two steps undone, then a new edit: neither undone step may come back over it.
TEST_F(UndoStack, AnEditAfterSeveralUndosLeavesNothingToRedo) {
    Edit(doc);
    Edit(doc);
    Edit(doc);
    doc.OnEditUndo();
    doc.OnEditUndo();
    // A push made by hand instead of through Edit; the new state must survive a redo attempt.
    doc.PushUndoStep(UNDO_WORKING_IMAGE);
    doc.m_workingImage->FillBytes(0x22);
    const auto newest = Copy(doc.m_workingImage.get());
    EXPECT_FALSE(doc.OnUpdateEditRedo().enabled);
    doc.OnEditRedo();
    ExpectSame(doc.m_workingImage.get(), newest.get());
    // Two steps remain: the first edit and this new one.
    EXPECT_EQ(doc.OnUpdateEditUndo().text, "&Undo (2)\tCtrl+Z");
}

TEST_F(UndoStack, APushWithoutPixelsMakesNoStepButStillDropsTheRedoSide) {
    CUndoStack stack;
    // A stack owned by the test lets the entries be counted and read directly.
    doc.SetUndoSteps(&stack);
    Edit(doc);
    Edit(doc);
    doc.OnEditUndo();
    auto kept = std::move(doc.m_workingImage);
    doc.m_workingImage = std::make_unique<CRaster>();  // no pixels
    // With an empty working image this push adds no step, and neither does the photo copy step;
    // the pending redo step is still dropped.
    doc.PushUndoStep(UNDO_WORKING_IMAGE | UNDO_FLOATING);
    doc.PushPhotoCopyStep();
    EXPECT_EQ(stack.UndoCount(), 1);
    EXPECT_FALSE(stack.HasRedoStep());
    // Entry 1 is null because the stack holds a single step.
    EXPECT_FALSE(stack.Entry(1));

    // Without a working image neither command is enabled, whatever the stack holds.
    doc.m_workingImage.reset();
    EXPECT_FALSE(doc.OnUpdateEditUndo().enabled);
    // Undo does nothing here either, and the count stays at 1.
    doc.OnEditUndo();
    EXPECT_EQ(stack.UndoCount(), 1);
}

TEST_F(UndoStack, FloatingStepKeepsBothKindsAndThePlaceAlsoWithoutAFloatingSelection) {
    CUndoStack stack;
    doc.SetUndoSteps(&stack);
    doc.m_workingImage->SetSelection(QRegion(7, 9, 4, 4), CRaster::RGN_COPY);
    doc.PushUndoStep(UNDO_WORKING_IMAGE | UNDO_FLOATING);
    // Entry 0 is the step just pushed onto the fresh stack.
    const UndoEntry* entry = stack.Entry(0);
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->kinds, UNDO_WORKING_IMAGE | UNDO_FLOATING);
    EXPECT_TRUE(entry->savedWorkingImage);
    EXPECT_FALSE(entry->savedLayer);
    // x and y are the selection's top-left, (7, 9).
    EXPECT_EQ(entry->x, 7);
    EXPECT_EQ(entry->y, 9);

    // A working image is never swapped for none, and the layer slot holds one layer only.
    doc.PushImageStep(nullptr, UNDO_WORKING_IMAGE);
    doc.PushLayerStep(Pattern(3, 3, 1), UNDO_WORKING_IMAGE);
    EXPECT_EQ(stack.UndoCount(), 1);
}

TEST_F(UndoStack, UndoMarksThePageChangedAndRedoLeavesThatFlag) {
    doc.AllSelected = 1;
    Edit(doc);
    doc.OnEditUndo();
    EXPECT_FALSE(doc.IsModified());  // back at the picture as it was: nothing to save
    EXPECT_EQ(doc.PageChanged, 1);
    EXPECT_EQ(doc.AllSelected, 0);
    EXPECT_EQ(views.updates.back(), kHintLayersChanged);
    // The status pane shows the restored picture's size, 40x30 at 24 bits.
    EXPECT_EQ(views.status[kPaneImageSize], "(40x30x24)");

    // The flags are reset so redo's own effects show: it marks the document modified, clears
    // AllSelected again, leaves PageChanged at 0 and sends exactly one hint.
    doc.PageChanged = 0;
    doc.SetModifiedFlag(false);
    doc.AllSelected = 1;
    views.updates.clear();
    doc.OnEditRedo();
    EXPECT_EQ(doc.PageChanged, 0);
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(doc.AllSelected, 0);
    EXPECT_EQ(views.updates, std::vector<int>{kHintLayersChanged});
}

TEST(UndoStackPages, UndoAllAndFlatteningEmptyTheStack) {
    HandOver files;
    CQivImagerDoc doc;
    doc.HandOverAllowed = true;
    ASSERT_TRUE(doc.OnOpenDocument(files.ini));
    Edit(doc);
    doc.PushPhotoCopyStep();
    doc.PageChanged = 1;
    ASSERT_TRUE(doc.OnUpdateEditUndo().enabled);
    ASSERT_TRUE(doc.CanUndoAll());
    // OnUndoAll leaves nothing to undo or redo.
    doc.OnUndoAll();
    EXPECT_FALSE(doc.OnUpdateEditUndo().enabled);
    EXPECT_FALSE(doc.OnUpdateEditRedo().enabled);

    Edit(doc);
    doc.OnEditUndo();
    // Setting a composed page image as the background also empties the stack, here with one step
    // on the redo side.
    doc.SetPageBackground(doc.ComposePageImage(), false);
    EXPECT_FALSE(doc.OnUpdateEditUndo().enabled);
    EXPECT_FALSE(doc.OnUpdateEditRedo().enabled);
}

}  // namespace
