#include "albumview/PageTurnEngine.h"
#include "albumview/TurnOverflowWnd.h"

#include "albumview/ZELDoc.h"
#include "albumview/ZELView.h"
#include "core/files/MessageSink.h"
#include "core/image/DibHelpers.h"
#include "core/ui/WindowSystem.h"
#include "tests/albumview/PageFixtures.h"
#include "tests/common/TestEnvironment.h"
#include "tests/common/WaitLimits.h"

#include <QTest>
#include <gtest/gtest.h>

namespace {

// A small album: covers and two photos, no skin pictures.
class SmallSource : public IAlbumPageSource {
public:
    std::vector<std::string> pages;
    std::string cover, back;
    int PageCount() const override { return static_cast<int>(pages.size()); }
    std::string PagePath(int index) const override { return pages.at(index); }
    int StartPage() const override { return kPageNotOpen; }
    std::string CoverPageFile(int which) override { return which == 0 ? cover : back; }
    std::string InsideTheme() const override { return "Blue"; }
    PackedDib LoadInsidePageImage() override { return {}; }
    COLORREF InsideThemeColor() const override { return RGB(230, 240, 250); }
    PackedDib LoadHeaderImage() override { return {}; }
    const PackedDib* FrameSkin() const override { return nullptr; }
    int SkinLeft() const override { return 0; }
};

class PageTurnEngineTest : public testing::Test {
protected:
    void SetUp() override {
        folder = testenv::MakeTempFolder("turn");
        ASSERT_TRUE(pagefixture::WriteSolidJpeg(folder + "/cover.jpg", 60, 40, Qt::yellow));
        ASSERT_TRUE(pagefixture::WriteSolidJpeg(folder + "/back.jpg", 60, 40, Qt::cyan));
        ASSERT_TRUE(pagefixture::WriteSolidJpeg(folder + "/red.jpg", 80, 60, Qt::red));
        ASSERT_TRUE(pagefixture::WriteSolidJpeg(folder + "/blue.jpg", 80, 60, Qt::blue));
        ini = folder + "/qiv001.ini";
        ASSERT_TRUE(testenv::WriteFile(ini,
                                       "[SETTING]\nTOTAL=3\nSLEEP=1\nSWING=20\n"
                                       "[TOTAL]\n0=700\n1=400\n2=100\n"));
        auto source = std::make_unique<SmallSource>();
        source->pages = {folder + "/red.jpg", folder + "/blue.jpg"};
        source->cover = folder + "/cover.jpg";
        source->back = folder + "/back.jpg";
        view = std::make_unique<CZELView>(document, std::move(source), sink);
        view->resize(320, 240);
        document.AddView(view.get());
        view->OnActivateView(true);
        engine = std::make_unique<CPageTurnEngine>(
            *view, [this](TurnDirection direction) {
                directions.push_back(direction);
                return PageTurnFiles{ini, sound};
            });
        engine->SetTurnEndedHandler([this] { ++ended; });
    }

    bool WaitForTurnEnd() {
        return QTest::qWaitFor([this] { return !engine->IsTurning(); }, testenv::kEventLimitMs);
    }

    std::string folder, ini, sound;
    CZELDoc document;
    CCollectingSink sink;
    std::unique_ptr<CZELView> view;
    std::unique_ptr<CPageTurnEngine> engine;
    std::vector<TurnDirection> directions;
    int ended = 0;
};

TEST_F(PageTurnEngineTest, ForwardTurnHoldsCommandsDrawsEveryFrameAndEndsOnTheNewPage) {
    const QImage oldPage = view->RenderPage();
    engine->OnNextPage();
    ASSERT_TRUE(engine->IsTurning());
    EXPECT_EQ(view->GetIndexBeforeTurn(), kPageFrontCover);
    EXPECT_EQ(view->GetPageIndex(), 0);
    const QImage newPage = view->RenderPage();
    // The first frame is on show: the old page folding over the new one.
    const QImage firstFrame = view->grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_NE(firstFrame, oldPage);
    EXPECT_NE(firstFrame, newPage);

    engine->OnNextPage();  // held while the turn runs
    engine->OnPreviousPage();
    EXPECT_EQ(view->GetPageIndex(), 0);

    ASSERT_TRUE(WaitForTurnEnd());
    EXPECT_EQ(engine->FramesDrawn(), 3);
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(directions, std::vector<TurnDirection>{TurnDirection::Forward});
    EXPECT_EQ(view->grab().toImage().convertToFormat(QImage::Format_RGB32), newPage);

    engine->OnNextPage();  // free again
    EXPECT_EQ(view->GetPageIndex(), 1);
    ASSERT_TRUE(WaitForTurnEnd());
}

TEST_F(PageTurnEngineTest, BackwardTurnEndsOnThePreviousPage) {
    engine->OnNextPage();
    ASSERT_TRUE(WaitForTurnEnd());
    engine->OnPreviousPage();
    EXPECT_EQ(view->GetIndexBeforeTurn(), 0);
    EXPECT_EQ(view->GetPageIndex(), kPageFrontCover);
    ASSERT_TRUE(WaitForTurnEnd());
    EXPECT_EQ(engine->FramesDrawn(), 3);
    EXPECT_EQ(directions.back(), TurnDirection::Backward);
    EXPECT_EQ(view->grab().toImage().convertToFormat(QImage::Format_RGB32), view->RenderPage());
}

// Records the areas a widget repaints.
class PaintRecorder : public QObject {
public:
    std::vector<QRect> painted;
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            painted.push_back(static_cast<QPaintEvent*>(event)->rect());
        return false;
    }
};

TEST_F(PageTurnEngineTest, BackwardFramesRepaintOnlyTheUnfoldedPageAndItsShadow) {
    view->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get(), testenv::kEventLimitMs));
    engine->OnNextPage();
    ASSERT_TRUE(WaitForTurnEnd());
    QCoreApplication::processEvents();
    PaintRecorder recorder;
    view->installEventFilter(&recorder);
    engine->OnNextPage();  // forward: every frame shows the whole area
    ASSERT_TRUE(WaitForTurnEnd());
    ASSERT_GE(recorder.painted.size(), 3u);
    const int whole = recorder.painted[1].width();
    QCoreApplication::processEvents();
    recorder.painted.clear();
    engine->OnPreviousPage();
    ASSERT_TRUE(WaitForTurnEnd());
    // The first frame's paint also carries the page change, the last is the finished page; the
    // frame between shows the page that comes back, unfolded part way.
    ASSERT_GE(recorder.painted.size(), 3u);
    EXPECT_LT(recorder.painted[1].width(), whole);
    EXPECT_GT(recorder.painted[1].width(), 0);
    view->removeEventFilter(&recorder);
}

TEST_F(PageTurnEngineTest, NoFramesOrNoCapturedPageEndAtOnce) {
    ASSERT_TRUE(testenv::WriteFile(ini, "[SETTING]\nTOTAL=0\n"));
    engine->OnNextPage();
    EXPECT_FALSE(engine->IsTurning());
    EXPECT_EQ(engine->FramesDrawn(), 0);
    EXPECT_EQ(ended, 1);

    view->m_capturedPage = PackedDib();
    engine->StartPageFlip(TurnDirection::Forward);
    EXPECT_FALSE(engine->IsTurning());
    EXPECT_EQ(ended, 2);
    EXPECT_EQ(view->grab().toImage().convertToFormat(QImage::Format_RGB32), view->RenderPage());
}

// The first frame of a turn from the page on show, with the given flip file.
QImage FirstFrame(CPageTurnEngine& engine, CZELView& view, const std::string& ini,
                  const std::string& text, bool forward) {
    testenv::WriteFile(ini, text);
    forward ? engine.OnNextPage() : engine.OnPreviousPage();
    QImage frame = view.grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !engine.IsTurning(); }, testenv::kEventLimitMs));
    return frame;
}

// The pictures a turn keeps for the next are made anew after the window was resized: the next
// turn shows the page on show at the new size around the turning page, corners included.
TEST_F(PageTurnEngineTest, ATurnAfterAResizeShowsThePageAtItsNewSize) {
    const std::string slow = "[SETTING]\nTOTAL=1\nSLEEP=200\nSWING=10\n[TOTAL]\n0=100\n";
    FirstFrame(*engine, *view, ini, slow, true);
    for (const QSize size : {QSize(400, 300), QSize(300, 220)}) {
        view->resize(size);
        const QImage before = view->RenderPage();
        const QImage frame = FirstFrame(*engine, *view, ini, slow, false);
        ASSERT_EQ(frame.size(), size);
        const QRect page = QRect(QPoint(0, 0), size).adjusted(0, 0, -1, -1);
        for (const QPoint corner :
             {page.topLeft(), page.topRight(), page.bottomLeft(), page.bottomRight()})
            EXPECT_EQ(frame.pixel(corner), before.pixel(corner)) << size.width() << " " << corner.x();
        FirstFrame(*engine, *view, ini, slow, true);
    }
}

TEST_F(PageTurnEngineTest, LightBandOnlyOnATurningPhotoPage) {
    const std::string lit = "[SETTING]\nTOTAL=1\nSLEEP=1\nSWING=0\nSHADOW=0\nLIGHT=1\nLEFT=0\n"
                            "RIGHT=300\nPOWER=120\n[TOTAL]\n0=100\n";
    const std::string dark = lit.substr(0, lit.find("LIGHT=1")) + "LIGHT=0" +
                             lit.substr(lit.find("LIGHT=1") + 7);
    // From the front cover: the cover turns, without the band whatever the file says.
    const QImage coverLit = FirstFrame(*engine, *view, ini, lit, true);
    view->OnCommand(ID_FIRST_PAGE);
    const QImage coverDark = FirstFrame(*engine, *view, ini, dark, true);
    EXPECT_EQ(coverLit, coverDark);
    // From photo 0 the photo page turns and the band brightens it.
    const QImage photoLit = FirstFrame(*engine, *view, ini, lit, true);
    view->ShowPreviousPage();
    const QImage photoDark = FirstFrame(*engine, *view, ini, dark, true);
    EXPECT_NE(photoLit, photoDark);
}

TEST_F(PageTurnEngineTest, SoundStartsBeforeItsFrameOnlyWhenTheFileExists) {
    ASSERT_TRUE(testenv::WriteFile(ini, "[SETTING]\nTOTAL=3\nSLEEP=1\n[TOTAL]\nSOUND=1\n"));
    sound = folder + "/missing.wav";
    engine->OnNextPage();
    ASSERT_TRUE(WaitForTurnEnd());
    EXPECT_EQ(engine->SoundsStarted(), 0);
    sound = folder + "/flip.wav";
    ASSERT_TRUE(testenv::WriteFile(sound, "RIFF"));
    engine->OnNextPage();
    ASSERT_TRUE(WaitForTurnEnd());
    EXPECT_EQ(engine->SoundsStarted(), 1);
}

TEST_F(PageTurnEngineTest, TheSwungCornerBelowTheViewIsShownWhole) {
    // The corner swings 20 rows below a page that ends 13 rows above the view's bottom.
    ASSERT_TRUE(testenv::WriteFile(ini, "[SETTING]\nTOTAL=2\nSLEEP=200\nSWING=65\n"
                                        "[TOTAL]\n0=300\n1=600\n"));
    view->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get(), testenv::kEventLimitMs));
    engine->OnNextPage();  // the yellow cover turns
    const CTurnOverflowWnd* overflow = engine->Overflow();
    ASSERT_NE(overflow, nullptr);
    EXPECT_TRUE(overflow->isVisible());
    EXPECT_EQ(overflow->geometry().top(), view->mapToGlobal(QPoint(0, view->height())).y());
    const QRegion shape = overflow->mask();
    ASSERT_FALSE(shape.isEmpty());
    const QRect lowest = shape.boundingRect();
    EXPECT_GT(lowest.height(), 1);
    // Inside the outline the picture is the turning cover, down to its lowest row.
    const QPoint corner(lowest.right() - 1, lowest.bottom());
    ASSERT_TRUE(shape.contains(corner));
    EXPECT_TRUE(pagefixture::Near(overflow->Picture().pixel(corner), Qt::yellow, 40));
    ASSERT_TRUE(WaitForTurnEnd());
    EXPECT_FALSE(overflow->isVisible());
}

// The corner swings below the book in a window of its own only where the window system cuts a
// window to its shape: Wayland places no window of the program's, and XWayland shows a
// compositor the whole window, its uncut rectangle black round the corner.
TEST_F(PageTurnEngineTest, NoWindowOfItsOwnShowsTheCornerWhereWindowsAreNotCut) {
    ASSERT_TRUE(testenv::WriteFile(ini, "[SETTING]\nTOTAL=2\nSLEEP=200\nSWING=65\n"
                                        "[TOTAL]\n0=300\n1=600\n"));
    view->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get(), testenv::kEventLimitMs));
    for (const WindowSystemStandIn& system : {WindowSystemStandIn{.name = "wayland"},
                                              WindowSystemStandIn{.name = "xcb", .xwayland = true}}) {
        SCOPED_TRACE(system.name.toStdString());
        StandInWindowSystemAs(system);
        engine->OnNextPage();  // the first frame shows at once
        const CTurnOverflowWnd* overflow = engine->Overflow();
        EXPECT_FALSE(overflow && overflow->isVisible());
        EXPECT_TRUE(WaitForTurnEnd());
        view->ShowPreviousPage();
    }
    StandInWindowSystem({});
}

}  // namespace
