#include "albumview/PageTurnEngine.h"

#include "albumview/ZELDoc.h"
#include "albumview/ZELView.h"
#include "core/files/MessageSink.h"
#include "core/image/DibHelpers.h"
#include "tests/albumview/PageFixtures.h"
#include "tests/common/TestEnvironment.h"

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
                return PageTurnFiles{ini, ""};
            });
        engine->SetTurnEndedHandler([this] { ++ended; });
    }

    bool WaitForTurnEnd() {
        return QTest::qWaitFor([this] { return !engine->IsTurning(); }, 5000);
    }

    std::string folder, ini;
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

}  // namespace
