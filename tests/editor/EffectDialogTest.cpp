// The effect dialogs as a user drives them: which slider steps compute, the choices, the
// refusals of the commands, and a dialog at work while the window repaints without pause
// (this test is meant for the sanitizer build, where a layer freed or written under the
// painting shows).
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QPainter>
#include <QSlider>
#include <QTimer>
#include <chrono>
#include <thread>

#include "editor/app/EffectCommands.h"
#include "editor/app/EffectDialogs.h"
#include "editor/app/EffectRunner.h"
#include "editor/strings/ImagerCommands.h"
#include "editor/strings/ImagerStrings.h"
#include "editor/app/PhotoBorderDlg.h"
#include "editor/document/QivImagerDoc.h"
#include "editor/app/QivImagerView.h"
#include "editor/image/Raster.h"
#include "tests/editor/DocFixtures.h"

namespace {

using doctest::Solid;
using imager::CEffectDlg;
using imager::CQivImagerView;

// Each test builds its own fixture: a document whose working image is a solid w x h picture, and a
// 400 x 300 view of it that is shown and then told the layers changed. Tests select on the
// document and then call Open for each dialog they drive.
struct DialogFixture {
    CQivImagerDoc doc;
    CQivImagerView view{doc};
    // The defaults are 200 x 150 in colour (100, 120, 140). SelectAll's region is fixed at 200 x
    // 150, so it covers the whole picture only with the default size.
    explicit DialogFixture(int w = 200, int h = 150, QColor colour = QColor(100, 120, 140)) {
        doc.m_workingImage = std::make_unique<CRaster>();
        const QImage picture = Solid(w, h, colour);
        doc.m_workingImage->CreateFromBitmap(&picture);
        view.resize(400, 300);
        view.show();
        view.OnUpdate(kHintLayersChanged);
    }
    // PrepareEffect runs before the dialog is built, as the commands do. Ownership moves to the
    // returned pointer only when the dialog is a CEffectDlg. Otherwise the EXPECT fails, the
    // QDialog is deleted when `dialog` goes out of scope, and a null pointer is returned.
    std::unique_ptr<CEffectDlg> Open(int command) {
        imager::PrepareEffect(command, doc);
        std::unique_ptr<QDialog> dialog = imager::MakeEffectDialog(command, doc, view, nullptr);
        auto* effect = dynamic_cast<CEffectDlg*>(dialog.get());
        EXPECT_TRUE(effect);
        if (effect)
            dialog.release();
        return std::unique_ptr<CEffectDlg>(effect);
    }
    void SelectAll() { doc.m_workingImage->SetSelection(QRegion(0, 0, 200, 150), CRaster::RGN_COPY); }
};

// The label is found by its object name, the id written as a number. A missing label gives
// "(none)", so a comparison fails with readable text instead of dereferencing null.
QString LabelText(const QDialog& dialog, int id) {
    const QLabel* label = dialog.findChild<QLabel*>(QString::number(id));
    return label ? label->text() : QString("(none)");
}

// Holding the slider down sends values only to the label; the release starts one step. The value
// then goes from 100 to 255, which is a change and the second step. A single step up at the
// maximum leaves 255 as it was, so the count stays at 2.
TEST(EffectDialog, ADragComputesOnceWhenReleasedAndAnUnchangedValueNever) {
    DialogFixture f;
    f.SelectAll();
    auto dialog = f.Open(ID_BRIGHTNESS);
    QSlider* slider = dialog->Slider(1034);
    int steps = 0;
    QObject::connect(&dialog->Runner(), &CEffectRunner::PreviewShown, [&] { ++steps; });

    // setSliderDown(true) stands for the user holding the thumb, so the setValue calls below count
    // as a drag.
    slider->setSliderDown(true);
    for (int v = 0; v <= 100; v += 10) slider->setValue(v);
    EXPECT_EQ(LabelText(*dialog, 1039), "100") << "the label follows the thumb";
    EXPECT_FALSE(dialog->Runner().HasPreview()) << "nothing is computed during the drag";
    slider->setSliderDown(false);  // the release
    dialog->Runner().WaitIdle();
    EXPECT_EQ(steps, 1);

    slider->setValue(255);
    slider->triggerAction(QAbstractSlider::SliderSingleStepAdd);  // the right arrow at the end
    dialog->Runner().WaitIdle();
    EXPECT_EQ(LabelText(*dialog, 1039), "255");
    EXPECT_EQ(steps, 2) << "a click at the end of the range changes nothing and computes nothing";
}

// Each row gives slider 1034's range and the start text of the value label. For ID_SOLARIZE the
// start, 256, is the maximum. For ID_REMOVE_RED_EYE the label carries a percent sign.
TEST(EffectDialog, StartLabelsAndRangesOfTheSliderDialogs) {
    struct Case {
        int command;
        int labelId;
        QString start;
        int minimum, maximum;
    };
    const Case cases[] = {
        {ID_BRIGHTNESS, 1039, "0", -255, 255},   {ID_CONTRAST, 1039, "0", -100, 100},
        {ID_GAMMA, 1039, "100", 10, 500},        {ID_ADJUST_SATURATION, 1067, "0", -100, 100},
        {ID_ADJUST_HUE, 1067, "0", 0, 255},      {ID_SOLARIZE, 1039, "256", 0, 256},
        {ID_REMOVE_RED_EYE, 1039, "0%", 0, 100}, {ID_REMOVE_WRINKLES, 1039, "0", -100, 100},
        {ID_TEXT_EFFECT, 1067, "0", 0, 100},
    };
    DialogFixture f;
    f.SelectAll();
    for (const Case& c : cases) {
        auto dialog = f.Open(c.command);
        ASSERT_TRUE(dialog) << c.command;
        EXPECT_EQ(LabelText(*dialog, c.labelId), c.start) << c.command;
        EXPECT_EQ(dialog->Slider(1034)->minimum(), c.minimum) << c.command;
        EXPECT_EQ(dialog->Slider(1034)->maximum(), c.maximum) << c.command;
    }
    // A red-eye value of 35 reads "35%". WaitIdle lets the step started by setValue finish before
    // the dialog is destroyed.
    auto redEye = f.Open(ID_REMOVE_RED_EYE);
    redEye->Slider(1034)->setValue(35);
    EXPECT_EQ(LabelText(*redEye, 1039), "35%");
    redEye->Runner().WaitIdle();
}

// `before` is read at (10, 10) before anything is selected. Cancel keeps the lifted selection's
// pixels. OK on the solarize dialog is a single undo step: with the fixture colour, red goes from
// 100 to 255 - 100 = 155, and one OnEditUndo brings back 100.
TEST(EffectDialog, CancelLeavesThePhotoAndOkIsOneUndoStep) {
    DialogFixture f;
    const RGBQUAD before = f.doc.m_workingImage->ReadPixel(10, 10);
    f.SelectAll();
    {
        auto dialog = f.Open(ID_CONTRAST);
        dialog->Slider(1034)->setValue(60);
        dialog->Runner().WaitIdle();
        dialog->reject();
    }
    // The lifted selection is on the floating layer, unchanged.
    ASSERT_TRUE(f.doc.m_floating);
    // The selection starts at (0, 0), so floating pixel (10, 10) is picture pixel (10, 10).
    EXPECT_TRUE(CRaster::ColorsEqual(f.doc.m_floating->ReadPixel(10, 10), before));
    {
        auto dialog = f.Open(ID_SOLARIZE);
        dialog->Slider(1034)->setValue(0);  // inverts every channel
        dialog->Runner().WaitIdle();
        dialog->accept();
    }
    const RGBQUAD after = f.doc.m_floating->ReadPixel(10, 10);
    EXPECT_EQ(after.rgbRed, 255 - before.rgbRed);
    f.doc.OnEditUndo();
    EXPECT_TRUE(CRaster::ColorsEqual(f.doc.m_floating->ReadPixel(10, 10), before));
}

// At zoom 1 a view pixel is a picture pixel. The 160 x 30 band at (20, 60) has its centre at (100,
// 75). Turned upright it is 30 x 160, spanning x 85..115 and y -5..155. So (30, 75) lies in the
// uncovered end and is white, (100, 75) lies in the turned band, and (10, 10) was never selected.
TEST(EffectDialog, TheWindowShowsThePlaceALiftedSelectionLeftWhenTheEffectMovesIt) {
    DialogFixture f;
    f.doc.ZoomFactor = 1.0f;
    f.view.OnUpdate(kHintZoomChanged);
    // Renders the whole viewport through PaintTo into an image of the viewport's size, as the
    // window would paint it.
    const auto paint = [&f] {
        QImage shown(f.view.viewport()->size(), QImage::Format_RGB32);
        QPainter painter(&shown);
        f.view.PaintTo(painter, QRegion(shown.rect()));
        return shown;
    };
    // Before any effect, the point that will be uncovered shows the picture colour.
    EXPECT_EQ(QColor(paint().pixel(30, 75)), QColor(100, 120, 140));
    // A wide band turned upright uncovers its ends.
    f.doc.m_workingImage->SetSelection(QRegion(20, 60, 160, 30), CRaster::RGN_COPY);
    {
        auto owned = f.Open(ID_ROTATE);
        auto* rotate = static_cast<imager::CRotateDlg*>(owned.get());
        rotate->Choose(4);  // 90
        rotate->Runner().WaitIdle();
        rotate->accept();
    }
    f.view.OnUpdate(kHintLayersPlaced);  // as the command does after the dialog
    const QImage shown = paint();
    EXPECT_EQ(QColor(shown.pixel(30, 75)), QColor(Qt::white));
    EXPECT_EQ(QColor(shown.pixel(100, 75)), QColor(100, 120, 140));
    EXPECT_EQ(QColor(shown.pixel(10, 10)), QColor(100, 120, 140));
}

// At zoom 0.5 the band (20, 60, 160, 30) shows at view (10, 30, 80, 15), centred at (50, 37.5).
// Turned, it is 15 wide, covering x 42.5..57.5. So view (15, 37) is an uncovered end and is white,
// (50, 37) is in the turned band, and (3, 3) is outside it.
TEST(EffectDialog, TheFirstPreviewShowsBeforeTheSelectionIsLiftedAsItWillLook) {
    DialogFixture f;
    f.doc.ZoomFactor = 0.5f;  // the preview is made smaller than the selection
    f.view.OnUpdate(kHintZoomChanged);
    f.doc.m_workingImage->SetSelection(QRegion(20, 60, 160, 30), CRaster::RGN_COPY);
    f.doc.UpdateSelectionOutline();
    auto owned = f.Open(ID_ROTATE);
    auto* rotate = static_cast<imager::CRotateDlg*>(owned.get());
    QImage beforeLift;
    // Paints only once, on the first preview that arrives while the document still has no floating
    // layer. Previews shown after the lift are ignored.
    QObject::connect(&rotate->Runner(), &CEffectRunner::PreviewShown, [&] {
        if (f.doc.m_floating || !beforeLift.isNull())
            return;
        beforeLift = QImage(f.view.viewport()->size(), QImage::Format_RGB32);
        QPainter painter(&beforeLift);
        f.view.PaintTo(painter, QRegion(beforeLift.rect()));
    });
    rotate->Choose(4);  // 90
    rotate->Runner().WaitIdle();
    // The last check confirms the lift did happen after that first preview.
    ASSERT_FALSE(beforeLift.isNull()) << "the first preview waited for the lift";
    // In view pixels: the band's uncovered end is white, its turned middle and the rest of
    // the picture keep their colour.
    EXPECT_EQ(QColor(beforeLift.pixel(15, 37)), QColor(Qt::white));
    EXPECT_EQ(QColor(beforeLift.pixel(50, 37)), QColor(100, 120, 140));
    EXPECT_EQ(QColor(beforeLift.pixel(3, 3)), QColor(100, 120, 140));
    EXPECT_TRUE(f.doc.m_floating);
    rotate->reject();
}

// Emboss keeps slider 1034 disabled until a direction is chosen. On Repair, choice 0 drops the
// current preview and disables the slider again.
TEST(EffectDialog, ChoicesEnableTheSliderAndNoneRestoresThePicture) {
    DialogFixture f;
    f.SelectAll();
    auto owned = f.Open(ID_EMBOSS);
    auto* emboss = static_cast<imager::CChoiceEffectDlg*>(owned.get());
    QSlider* slider = emboss->Slider(1034);
    EXPECT_FALSE(slider->isEnabled());
    emboss->Choose(7);  // North
    EXPECT_TRUE(slider->isEnabled());
    slider->setValue(200);
    emboss->Runner().WaitIdle();
    ASSERT_TRUE(emboss->Runner().HasPreview());
    emboss->accept();
    // A flat picture takes the offset as its grey.
    const RGBQUAD p = f.doc.m_floating->ReadPixel(50, 50);
    EXPECT_EQ(p.rgbRed, 200);
    EXPECT_EQ(p.rgbGreen, 200);

    auto repairOwned = f.Open(ID_REPAIR);
    auto* repair = static_cast<imager::CChoiceEffectDlg*>(repairOwned.get());
    repair->Choose(2);  // HSL: previews at once with the start radius
    repair->Runner().WaitIdle();
    EXPECT_TRUE(repair->Runner().HasPreview());
    repair->Choose(0);
    EXPECT_FALSE(repair->Runner().HasPreview());
    EXPECT_FALSE(repair->Slider(1034)->isEnabled());
}

// The region is 100 x 60. While the aspect box is checked, slider 1034 drives slider 1036 and
// label 1040. Unchecked, they move apart. OK then gives 100 x 50% = 50 wide and 60 x 150% = 90
// high.
TEST(EffectDialog, ResizeKeepsTheAspectUntilUnchecked) {
    DialogFixture f;
    f.doc.m_workingImage->SetSelection(QRegion(20, 20, 100, 60), CRaster::RGN_COPY);
    auto owned = f.Open(ID_RESIZE_REGION);
    auto* resize = static_cast<imager::CResizeRegionDlg*>(owned.get());
    resize->Slider(1034)->setValue(50);
    EXPECT_EQ(resize->Slider(1036)->value(), 50);
    EXPECT_EQ(LabelText(*resize, 1040), "50%");
    resize->AspectBox()->setChecked(false);
    resize->Slider(1036)->setValue(150);
    EXPECT_EQ(resize->Slider(1034)->value(), 50);
    resize->Slider(1034)->setValue(1);
    // A step down from 1 leaves the value at 1.
    resize->Slider(1034)->triggerAction(QAbstractSlider::SliderSingleStepSub);
    EXPECT_EQ(resize->Slider(1034)->value(), 1);
    resize->Slider(1034)->setValue(50);
    resize->Runner().WaitIdle();
    resize->accept();
    const QRect box = f.doc.m_workingImage->Selection()->boundingRect();
    EXPECT_EQ(box.size(), QSize(50, 90));
}

// Choosing 90 twice makes one step, because the second choice changes nothing. Moving the slider
// to 45 replaces the chosen angle's text and starts a second step.
TEST(EffectDialog, RotateButtonsRotateOnceAndTheSliderClearsThem) {
    DialogFixture f;
    f.doc.m_workingImage->SetSelection(QRegion(20, 20, 100, 60), CRaster::RGN_COPY);
    auto owned = f.Open(ID_ROTATE);
    auto* rotate = static_cast<imager::CRotateDlg*>(owned.get());
    int steps = 0;
    QObject::connect(&rotate->Runner(), &CEffectRunner::PreviewShown, [&] { ++steps; });
    rotate->Choose(4);  // 90
    rotate->Choose(4);
    rotate->Runner().WaitIdle();
    EXPECT_EQ(steps, 1);
    EXPECT_EQ(rotate->AngleText(), "90");
    rotate->Slider(1034)->setValue(45);
    EXPECT_EQ(rotate->AngleText(), "45");
    rotate->Runner().WaitIdle();
    EXPECT_EQ(steps, 2);
}

TEST(EffectDialog, CommandsRefuseWithTheirMessages) {
    // The messages are compared as text, so the strings are registered before any refusal is asked
    // for.
    RegisterImagerStrings();
    DialogFixture f;
    // With nothing selected, brightness is refused, while ID_MIX and ID_CONVERT_SIZE are allowed.
    EXPECT_EQ(imager::EffectRefusal(ID_BRIGHTNESS, f.doc), std::string("Please select a region first!"));
    EXPECT_FALSE(imager::EffectRefusal(ID_MIX, f.doc));
    EXPECT_FALSE(imager::EffectRefusal(ID_CONVERT_SIZE, f.doc));
    EXPECT_EQ(imager::EffectRefusal(ID_PHOTO_BORDER, f.doc)->substr(0, 24), "You can only use [Photo ");
    f.SelectAll();
    // Once everything is selected, ID_CONVERT_SIZE is refused with a message about the whole
    // image.
    EXPECT_EQ(imager::EffectRefusal(ID_CONVERT_SIZE, f.doc)->substr(0, 36),
              "This function applies to the whole i");
    // In the finished page mode, ID_CONVERT_SIZE is refused with a different message and
    // brightness is allowed.
    f.doc.PageMode = kPageModeFinished;
    EXPECT_EQ(imager::EffectRefusal(ID_CONVERT_SIZE, f.doc), std::string("This function is not for *.x9k files."));
    EXPECT_FALSE(imager::EffectRefusal(ID_BRIGHTNESS, f.doc));
}

// A 0 ms timer repaints the viewport on every pass of the event loop. Slider steps, previews and
// paints therefore interleave on the 900 x 700 picture and its 600 x 500 selection.
TEST(EffectDialog, SlidersMoveWhileTheWindowRepaintsWithoutPause) {
    DialogFixture f(900, 700);
    f.doc.m_workingImage->SetSelection(QRegion(50, 40, 600, 500), CRaster::RGN_COPY);
    QTimer repaint;
    QObject::connect(&repaint, &QTimer::timeout, [&] { f.view.viewport()->repaint(); });
    repaint.start(0);
    for (int command : {ID_BRIGHTNESS, ID_REPAIR, ID_ROTATE}) {
        auto dialog = f.Open(command);
        dialog->show();
        // Choice dialogs keep the slider disabled until something is chosen, so choice 1 is picked
        // first.
        if (auto* choice = dynamic_cast<imager::CChoiceEffectDlg*>(dialog.get()))
            choice->Choose(1);
        QSlider* slider = dialog->Slider(1034);
        QElapsedTimer clock;
        clock.start();
        for (int step = 0; step < 30; ++step) {
            // The value jumps across the range rather than moving in order. For brightness
            // (-255..255, span 510), step 14 gives -255 + 518 % 510 = -247. The modulo never
            // reaches the maximum itself.
            slider->setValue(slider->minimum() + (step * 37) % (slider->maximum() - slider->minimum()));
            QApplication::processEvents();
        }
        dialog->Runner().WaitIdle();
        // A few more paints with the last preview on the screen, then OK on the whole layer.
        for (int i = 0; i < 5; ++i) QApplication::processEvents();
        dialog->accept();
        // The dialog is destroyed before the view is told the layers were placed, as the command
        // does after OK.
        dialog.reset();
        f.view.OnUpdate(kHintLayersPlaced);
        QApplication::processEvents();
    }
    repaint.stop();
    // After three accepted effects on the selection, the document still holds the floating layer.
    EXPECT_TRUE(f.doc.m_floating);
}

}  // namespace

namespace {

TEST(EffectDialog, PhotoBorderChangesThePhotoAtOnceCancelPutsItBackAndUndoToo) {
    DialogFixture f;
    // A 60 x 40 red photo is placed as the working image's inner image, and `placed` points to it.
    const QImage photo = Solid(60, 40, Qt::red);
    auto inner = std::make_unique<CRaster>();
    inner->CreateFromBitmap(&photo);
    f.doc.AddPhoto(std::move(inner));
    CRaster* placed = f.doc.m_workingImage->InnerImage();
    ASSERT_TRUE(placed);
    {
        imager::CPhotoBorderDlg dialog(f.doc, f.view, nullptr);
        // The border width changes while the dialog is still open, with no OK pressed.
        dialog.Slider()->setValue(12);
        EXPECT_EQ(placed->BorderWidth(), 12);
        dialog.reject();
    }
    // Cancel puts the width back to 0.
    EXPECT_EQ(placed->BorderWidth(), 0);
    // The first pass steps at once, racing the copy. The second sleeps 50 ms first.
    for (const bool waitForTheUser : {false, true}) {
        // The photo as it was is copied while the dialog is open; a step before the copy is
        // done waits for it.
        {
            imager::CPhotoBorderDlg dialog(f.doc, f.view, nullptr);
            if (waitForTheUser)
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            dialog.Slider()->setValue(20);
            dialog.accept();
        }
        EXPECT_EQ(f.doc.m_workingImage->InnerImage()->BorderWidth(), 20);
        f.doc.OnEditUndo();
        // The inner image is fetched again after undo instead of reusing `placed`. RGBQUAD holds
        // blue, green, red, so {0, 0, 255, 0} is the red of the photo.
        const CRaster* undone = f.doc.m_workingImage->InnerImage();
        ASSERT_TRUE(undone);
        EXPECT_EQ(undone->BorderWidth(), 0);
        EXPECT_EQ(QSize(undone->Width(), undone->Height()), QSize(60, 40));
        EXPECT_TRUE(CRaster::ColorsEqual(undone->ReadPixel(30, 20), RGBQUAD{0, 0, 255, 0}));
    }
}

}  // namespace
