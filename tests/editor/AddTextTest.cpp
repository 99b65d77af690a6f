// Add Text: the rendered picture's size and colours, its bounds for huge fonts and many lines,
// and the text placed as the floating selection where the window shows.
#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QPlainTextEdit>

#include "editor/app/AddTextCommand.h"
#include "editor/app/AddTextDlg.h"
#include "editor/document/QivImagerDoc.h"
#include "editor/image/Raster.h"
#include "editor/app/TextPathWnd.h"
#include "tests/editor/DocFixtures.h"

namespace {

using imager::FontOfRecord;
using imager::RenderTextImage;

// Builds a font of the given pixel height from a record; every other field keeps the record's
// default.
QFont TestFont(int pixels) {
    LogFontRecord record;
    record.height = pixels;
    record.italic = 0;  // an italic letter may lean past its start
    return FontOfRecord(record);
}

TEST(AddText, TheRenderedTextHasAMarginAndOneColourOnSeeThroughWhite) {
    const QStringList lines = {"My Photo", "Album"};
    const QFont font = TestFont(30);
    const imager::TextMeasure measure = imager::MeasureLines(lines, QFontMetrics(font), 0, 0);
    std::string error;
    const std::unique_ptr<CRaster> image = RenderTextImage(lines, font, RGB(200, 0, 0), &error);
    ASSERT_TRUE(image) << error;
    // The picture is the measured text extent grown by 16 across and 8 down. With a line height of
    // 35, the two lines measure 2 * 35 + 2 = 72 tall and the picture is 80.
    EXPECT_EQ(image->Width(), measure.extent.width() + 16);
    EXPECT_EQ(image->Height(), measure.extent.height() + 8);
    EXPECT_EQ(measure.extent.height(), 2 * QFontMetrics(font).height() + 2);
    EXPECT_GE(image->TransparentIndex(), 0);
    int letters = 0;
    for (int y = 0; y < image->Height(); ++y) {
        for (int x = 0; x < image->Width(); ++x) {
            const RGBQUAD p = image->ReadPixel(x, y);
            // The white background with a zero reserved byte is skipped. Every other pixel counts
            // as part of a letter and must carry the text colour exactly.
            if (CRaster::ColorsEqual(p, RGBQUAD{255, 255, 255, 0}))
                continue;
            ++letters;
            // Smoothed edges take the text colour too.
            EXPECT_TRUE(p.rgbRed == 200 && p.rgbGreen == 0 && p.rgbBlue == 0) << x << "," << y;
            EXPECT_TRUE(x >= 4 && y >= 4) << "the text starts 4 pixels in: " << x << "," << y;
            if (letters > 50)
                break;
        }
    }
    EXPECT_GT(letters, 0);
}

TEST(AddText, WhiteTextIsAllBackground) {
    std::string error;
    const std::unique_ptr<CRaster> image = RenderTextImage({"invisible"}, TestFont(24), RGB(255, 255, 255), &error);
    ASSERT_TRUE(image);
    const RGBQUAD background = image->BackgroundColor();
    // White letters on the white background leave every sampled pixel equal to the background; the
    // test samples every third pixel in each direction.
    for (int y = 0; y < image->Height(); y += 3)
        for (int x = 0; x < image->Width(); x += 3)
            ASSERT_TRUE(CRaster::ColorsEqual(image->ReadPixel(x, y), background));
}

TEST(AddText, HugeFontsAndManyLinesAreRefusedNotAllocated) {
    QStringList many;
    for (int i = 0; i < 4000; ++i) many << "line";
    std::string error;
    // 4000 lines of 1000-pixel text would need over four million rows. RenderTextImage returns
    // null with an error text instead of allocating them.
    EXPECT_FALSE(RenderTextImage(many, TestFont(1000), 0, &error));
    EXPECT_FALSE(error.empty());
    // A record from the settings file cannot ask for more than the largest height.
    LogFontRecord huge;
    huge.height = -2000000;
    EXPECT_LE(FontOfRecord(huge).pixelSize(), kMaxTextFontHeight);
    const QString wide(70000, QChar('W'));
    // A single line of 70000 letters is refused for its width alone.
    EXPECT_FALSE(RenderTextImage({wide}, TestFont(12), 0, &error));
}

TEST(AddText, TheTextFloatsAtTheTopLeftOfTheVisiblePartWithAnUndoStep) {
    struct Views : IDocumentViews {
        // The views report a scroll position of 40, 20 in screen pixels.
        POINT ScrollPosition() override { return POINT{40, 20}; }
    } views;
    CQivImagerDoc doc;
    const QImage picture = doctest::Solid(300, 200, Qt::green);
    doc.m_workingImage = std::make_unique<CRaster>();
    doc.m_workingImage->CreateFromBitmap(&picture);
    doc.ZoomFactor = 2.0f;
    std::string error;
    std::unique_ptr<CRaster> text = RenderTextImage({"Hi"}, TestFont(20), RGB(0, 0, 255), &error);
    ASSERT_TRUE(text);
    const QSize size(text->Width(), text->Height());
    imager::AddTextToDocument(doc, views, std::move(text));
    ASSERT_TRUE(doc.m_floating);
    // At zoom 2, the scroll position 40, 20 maps to picture point 20, 10. The floating selection
    // starts there with the rendered text's size.
    EXPECT_EQ(doc.m_workingImage->Selection()->boundingRect(), QRect(QPoint(20, 10), size));
    EXPECT_TRUE(doc.IsModified());
    // Undoing the single step takes the floating text away again.
    doc.OnEditUndo();
    EXPECT_FALSE(doc.m_floating);
}

TEST(AddText, TheDialogStartsWithTheLinesAndKeepsWhatTheUserChose) {
    LogFontRecord font;
    imager::CAddTextDlg dialog({"My Photo Album"}, font, RGB(0, 0, 0), nullptr);
    // The dialog joins the starting lines and ends each one with a newline.
    EXPECT_EQ(dialog.Input()->toPlainText(), "My Photo Album\n");
    dialog.UseFont(QFont("DejaVu Sans", 20));
    dialog.UseColor(RGB(10, 200, 30));
    dialog.Input()->setPlainText("one\ntwo\n");
    // Lines drops the empty part after the last newline, so one\ntwo\n gives two lines.
    EXPECT_EQ(dialog.Lines(), QStringList({"one", "two"}));
    EXPECT_EQ(dialog.DialogTextColor(), RGB(10, 200, 30));
    EXPECT_EQ(dialog.DialogFont().faceName, "DejaVu Sans");
    dialog.accept();
    const std::unique_ptr<CRaster> image = dialog.TakeResult();
    ASSERT_TRUE(image);
    // The dialog's result keeps the same 8-pixel vertical margin as RenderTextImage.
    EXPECT_EQ(image->Height(), dialog.Canvas()->TextExtent().height() + 8);
}

}  // namespace
