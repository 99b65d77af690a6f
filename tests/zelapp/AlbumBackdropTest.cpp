// ZELapp's album in backdrop mode where the backdrop cannot be a window of its own (Wayland):
// the frame covers the screen in the backdrop colour with the book in the middle, the book
// answers the mouse, keys and toolbar where it now stands, and leaving gives the window back.
#include "albumview/BackdropForm.h"
#include "albumview/PageSequence.h"
#include "albumview/PageTurnEngine.h"
#include "albumview/TurnOverflowWnd.h"
#include "albumview/ZELDoc.h"
#include "albumview/ZELView.h"
#include "core/files/MessageSink.h"
#include "core/formats/AlbumSettings.h"
#include "platform/Messages.h"
#include "platform/Paths.h"
#include "tests/albumview/PageFixtures.h"
#include "tests/common/TestEnvironment.h"
#include "tests/common/WaitLimits.h"
#include "tests/core/BmpFixtures.h"
#include "tests/zelapp/ZelAppFixture.h"
#include "zelapp/AlbumViewFactory.h"
#include "zelapp/MainFrame.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>

namespace {

const QColor kBackdropColour(20, 160, 60);

std::string ButtonPicture() {
    const std::vector<uint32_t> pixels(20 * 18, 0x336699);
    return bmpfixture::MakeBmp24(20, 18, pixels.data());
}

// ZELapp with a shaped skin, a toolbar whose slots all have pictures, and an album of three
// photos whose own settings ask for the backdrop; the painted form forced.
class PaintedBackdropTest : public testing::Test {
protected:
    void SetUp() override {
        ForceBackdropForm(BackdropForm::PaintedRound);
        zeltest::MakeProgramFolder(zeltest::SkinBody(8), zeltest::SkinHeader(),
                                   {{"bkimage/b.bmp", ButtonPicture()},
                                    {"bkimage/b_on.bmp", ButtonPicture()},
                                    // A forward turn whose corner swings well below the page.
                                    {"flip/qiv001.ini", "[SETTING]\nTOTAL=2\nSLEEP=200\nSWING=65\n"
                                                        "[TOTAL]\n0=300\n1=600\n"}});
        std::string layout = "[btnzel]\nbtnnums=5\n";
        for (int slot = 0; slot <= 5; ++slot)
            layout += "[btnnums" + std::to_string(slot) + "]\nid=" + std::to_string(1800 + slot) +
                      "\non=b_on\noff=b\n";
        ASSERT_TRUE(testenv::WriteFile(platform::ProgramFolder() + "zl_para.ini", layout));
        app = std::make_unique<zel::CZELApp>();  // it opens the program folder made above
        app->OpenSkinArchive();

        const std::string album = testenv::MakeTempFolder("album");
        for (const char* name : {"/a.jpg", "/b.jpg", "/c.jpg"}) {
            ASSERT_TRUE(pagefixture::WriteSolidJpeg(album + name, 80, 60, Qt::red));
            pages.push_back(QString::fromStdString(album + name));
        }
        AlbumSettings settings = AlbumSettings::Defaults();
        settings.backdrop = 1;
        settings.backdropColor = RGB(20, 160, 60);
        settings.flipEffect = 0;
        settings.flipSpeed = 0;
        ASSERT_TRUE(WriteAlbumSettingsFile(album + "/qiv_set.dat", settings));

        frame = std::make_unique<zel::CMainFrame>(nullptr, MakeAlbumViewFactory(document, sink));
        RECT rect{40, 30, 640, 500};  // the smallest book, so the backdrop shows all round it
        frame->UpdateFrameRegion(1, rect);
        frame->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(frame.get(), testenv::kEventLimitMs));
        own = frame->geometry();
        ownOutline = frame->mask();
    }

    void TearDown() override {
        frame.reset();
        app.reset();
        ForceBackdropForm(std::nullopt);
    }

    CZELView* OpenAlbum() {
        frame->m_PageList = pages;
        frame->m_nStartPage = kPageNotOpen;
        if (frame->SwitchSection(1) != 1)
            return nullptr;
        return dynamic_cast<CZELView*>(frame->ShownView());
    }

    // A click of the left button where the window shows `point`, as the window system sends it.
    void ClickWindowAt(QPoint point) {
        QTest::mouseClick(frame->windowHandle(), Qt::LeftButton, {}, point);
    }

    // What the window shows at `point`: its backing store, so a part left unpainted shows.
    QColor Shown(QPoint point) {
        QApplication::processEvents();
        return frame->screen()->grabWindow(frame->winId()).toImage().pixelColor(point);
    }

    static bool TurnedTo(CZELView& view, int index) {
        return QTest::qWaitFor(
            [&] { return !view.Engine().IsTurning() && view.GetPageIndex() == index; },
            testenv::kEventLimitMs);
    }

    std::unique_ptr<zel::CZELApp> app;
    CZELDoc document;
    CSilentSink sink;
    QStringList pages;
    std::unique_ptr<zel::CMainFrame> frame;
    QRect own;
    QRegion ownOutline;
};

TEST_F(PaintedBackdropTest, BookStandsCentredOnTheBackdropAndAnswersWhereItStands) {
    CZELView* view = OpenAlbum();
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(view->IsBackdropShown());
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return frame->geometry() == screen; }, testenv::kEventLimitMs))
        << "the album window covers the screen";
    EXPECT_TRUE(frame->BookStage().IsPainted());
    const QRect book(QPoint((screen.width() - own.width()) / 2, (screen.height() - own.height()) / 2),
                     own.size());
    EXPECT_EQ(view->geometry(), book) << "the book keeps its size, in the middle";

    EXPECT_EQ(Shown(QPoint(2, 2)), kBackdropColour) << "beside the book";
    EXPECT_EQ(Shown(book.topLeft() + QPoint(1, 300)), kBackdropColour)
        << "where the skin's outline cuts the book's edge away";
    EXPECT_NE(Shown(book.center()), kBackdropColour);
    // While the pointer is on the page the outline leaves the header out; the backdrop shows
    // there until the header comes back.
    const QPoint header = book.topLeft() + QPoint(300, 40);
    ASSERT_NE(Shown(header), kBackdropColour);
    RECT onScreen{book.left(), book.top(), book.left() + book.width(), book.top() + book.height()};
    frame->UpdateFrameRegion(0, onScreen);
    EXPECT_EQ(Shown(header), kBackdropColour);
    frame->UpdateFrameRegion(1, onScreen);
    EXPECT_NE(Shown(header), kBackdropColour);

    // A click on the backdrop turns nothing; one on the page's corner where the book now
    // stands turns the page, and so do the keys and the toolbar.
    ASSERT_EQ(view->GetPageIndex(), kPageFrontCover);
    ClickWindowAt(QPoint(5, 5));
    EXPECT_EQ(view->GetPageIndex(), kPageFrontCover);
    const RECT page = view->GetPageRect();
    ClickWindowAt(book.topLeft() + QPoint(page.right - 8, page.bottom - 8));
    ASSERT_TRUE(TurnedTo(*view, 0)) << view->GetPageIndex();
    frame->activateWindow();
    QTest::keyClick(frame->windowHandle(), Qt::Key_Right);
    ASSERT_TRUE(TurnedTo(*view, 1)) << view->GetPageIndex();
    const CImageButton* next = view->Toolbar().Button(4);
    ASSERT_NE(next, nullptr);
    // The header hid while the pointer was over the page; as for a user, it comes back for its
    // buttons once the pointer goes up to it.
    const QPoint nextAt = book.topLeft() + next->geometry().center();
    QTest::mouseMove(frame->windowHandle(), nextAt);
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return frame->childAt(nextAt) == next; }, testenv::kEventLimitMs));
    ClickWindowAt(nextAt);
    ASSERT_TRUE(TurnedTo(*view, 2)) << view->GetPageIndex();
    EXPECT_EQ(frame->geometry(), screen) << "nothing the book did moved the window";
}

// On the backdrop the book is dragged and resized as the window is elsewhere; the window stays
// over the whole screen.
TEST_F(PaintedBackdropTest, DragAndSizeButtonMoveAndResizeTheBookOnTheBackdrop) {
    CZELView* view = OpenAlbum();
    ASSERT_NE(view, nullptr);
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return frame->geometry() == screen; }, testenv::kEventLimitMs));
    const QRect before = view->geometry();
    const QPoint grip = before.topLeft() + QPoint(440, 45);  // the header band, below its buttons
    QWindow* window = frame->windowHandle();
    QTest::mousePress(window, Qt::LeftButton, {}, grip);
    QTest::mouseMove(window, grip + QPoint(20, 10));
    QTest::mouseMove(window, grip + QPoint(40, 25));
    QTest::mouseRelease(window, Qt::LeftButton, {}, grip + QPoint(40, 25));
    EXPECT_EQ(view->geometry(), before.translated(40, 25));
    EXPECT_EQ(frame->geometry(), screen);

    // The Size button makes the book larger where it stands, as far as the screen's available
    // area lets it: a book that would reach past its right edge comes back within it.
    view->OnCommand(ID_SIZE);
    const QRect grown(view->mapToGlobal(QPoint(0, 0)), view->size());
    EXPECT_EQ(grown.top(), before.top() + 25);
    EXPECT_TRUE(QGuiApplication::primaryScreen()->availableGeometry().contains(grown))
        << grown.x() << "," << grown.y() << " " << grown.width() << "x" << grown.height();
    EXPECT_GT(view->width(), before.width());
    EXPECT_EQ(frame->geometry(), screen);
    EXPECT_TRUE(frame->BookStage().IsPainted());
}

// The corner a turn swings below the book shows on the backdrop, inside the album's own window,
// where a window system that places no window of ours still shows it.
TEST_F(PaintedBackdropTest, TurningCornerShowsOnTheBackdropBelowTheBook) {
    CZELView* view = OpenAlbum();
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return frame->geometry() != own; }, testenv::kEventLimitMs));
    view->OnCommand(ID_NEXT_PAGE);  // the cover turns; its first frame is drawn at once
    const CTurnOverflowWnd* overflow = view->Engine().Overflow();
    ASSERT_NE(overflow, nullptr);
    EXPECT_EQ(overflow->parentWidget(), frame.get());
    EXPECT_TRUE(overflow->isVisible());
    EXPECT_EQ(overflow->geometry().top(), view->geometry().bottom() + 1);
    EXPECT_FALSE(overflow->mask().isEmpty());
    const QPoint below = overflow->mask().boundingRect().center() + overflow->pos();
    EXPECT_NE(Shown(below), kBackdropColour) << "the corner shows below the book";
    ASSERT_TRUE(TurnedTo(*view, 0));
    EXPECT_FALSE(overflow->isVisible());
    EXPECT_EQ(Shown(below), kBackdropColour) << "and goes with the turn";
}

TEST_F(PaintedBackdropTest, LeavingTheBackdropOrTheAlbumGivesTheWindowBack) {
    const struct {
        const char* what;
        bool leaveAlbum;
    } cases[] = {{"backdrop switched off in the settings", false}, {"album left", true}};
    for (const auto& c : cases) {
        CZELView* view = OpenAlbum();
        ASSERT_NE(view, nullptr) << c.what;
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return frame->BookStage().IsPainted() && frame->geometry() != own; },
            testenv::kEventLimitMs))
            << c.what;
        if (c.leaveAlbum) {
            view->OnCommand(ID_EXIT_ALBUM);
            EXPECT_EQ(frame->m_nSection, 1) << c.what;
        } else {
            frame->m_WorkingSettings.backdrop = 0;
            platform::SendUserMessage(view, UM_RESTART_MUSIC);
            EXPECT_FALSE(view->IsBackdropShown()) << c.what;
        }
        EXPECT_FALSE(frame->BookStage().IsPainted()) << c.what;
        EXPECT_TRUE(
            QTest::qWaitFor([&] { return frame->geometry() == own; }, testenv::kEventLimitMs))
            << c.what << ": the window's own place and size";
        EXPECT_EQ(frame->mask(), ownOutline) << c.what << ": the window's own outline";
        EXPECT_EQ(view->geometry(), QRect(QPoint(0, 0), own.size())) << c.what;
        // Offscreen, as on Wayland, the window is not cut: the view itself keeps inside the outline.
        EXPECT_EQ(view->mask(), ownOutline) << c.what;
        if (!c.leaveAlbum)
            frame->SwitchSection(0);
    }
}

}  // namespace
