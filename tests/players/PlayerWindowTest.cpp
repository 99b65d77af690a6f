// The player's window on every window system: a drag asks a Wayland compositor to move the player
// and draws nothing over the book, and nothing outside the book's outline shows the skin's mask
// colour where the window system cannot cut the window (offscreen, like Wayland, cannot).

#include <gtest/gtest.h>
#include <QApplication>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QRubberBand>
#include <QScreen>
#include <QTest>
#include <QWindow>

#include "albumview/ZELDoc.h"
#include "albumview/ZELView.h"
#include "core/image/DibHelpers.h"
#include "core/image/PackedDibFile.h"
#include "core/ui/WindowSystem.h"
#include "platform/Messages.h"
#include "core/ui/TitleWidth.h"
#include "players/AlbumPasswordDlg.h"
#include "players/PlayerFrame.h"
#include "tests/common/CompositorPlacement.h"
#include "tests/common/LaptopScreen.h"
#include "tests/common/OutsideOutline.h"
#include "tests/common/PointerDrag.h"
#include "tests/common/TestEnvironment.h"
#include "tests/common/WaitLimits.h"
#include "tests/players/AlbumFixture.h"

using namespace playertest;

namespace {

constexpr QRgb kMaskColour = testenv::kSkinMaskColour;

// The album with a skin whose body has the mask colour down its left margin, as the shipped one.
AlbumFiles RedMarginAlbum() {
    AlbumFiles album = PlayableAlbum("[attrib]\r\n");
    QImage body(994, 624, QImage::Format_RGB32);
    body.fill(Qt::white);
    for (int y = 0; y < body.height(); ++y)
        for (int x = 0; x < 8; ++x) body.setPixel(x, y, kMaskColour);
    const std::string path = testenv::MakeTempFolder("skin") + "/body.bmp";
    EXPECT_TRUE(SaveDibToPath(BitmapToDib(body, BI_RGB, 24), path));
    album["bkimage/bkbody1.bmp"] = testenv::ReadFile(path);
    return album;
}

class PlayerWindowTest : public PlayerAlbumTest {
protected:
    void TearDown() override {
        StandInWindowSystem({});
        PlayerAlbumTest::TearDown();
    }

    std::unique_ptr<player::CMainFrame> Start(PlayerKind kind) {
        auto frame = std::make_unique<player::CMainFrame>(
            kind, document, player::PlayerPackage{AlbumProgram(RedMarginAlbum())});
        EXPECT_TRUE(frame->OnCreate());
        frame->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(frame.get(), testenv::kEventLimitMs));
        frame->View()->OnCommand(ID_STOP);
        return frame;
    }

    CZELDoc document;
};

bool AnOutlineIsShown() {
    for (QWidget* widget : QApplication::allWidgets())
        if (qobject_cast<QRubberBand*>(widget) && widget->isVisible()) return true;
    return false;
}

}  // namespace

TEST_F(PlayerWindowTest, ADragOnWaylandAsksTheCompositorToMoveAndDrawsNothingOverTheBook) {
    struct Asked {
        std::vector<Qt::Edges> edges;
        bool outlineShown = false;
    };
    const struct {
        const char* windowSystem;
        bool compositorMoves;
    } cases[] = {{"wayland", true}, {"xcb", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.windowSystem);
        Asked asked;
        StandInWindowSystem(c.windowSystem, [&](QWindow&, Qt::Edges edges) {
            asked.edges.push_back(edges);
            asked.outlineShown = AnOutlineIsShown();
            return true;
        });
        const auto frame = Start(PlayerKind::Zelcab);
        CZELView& view = *frame->View();
        const QRect before = frame->geometry();
        const RECT page = view.GetPageRect();
        const int pageBefore = view.GetPageIndex();

        // A drag from the page, then one from the right edge, which resizes.
        testenv::Drag(view, QPoint(page.left + 40, page.top + 40), QPoint(60, 30));
        testenv::Drag(view, QPoint(view.width() - 2, view.height() / 2), QPoint(40, 0));
        if (c.compositorMoves) {
            EXPECT_EQ(asked.edges, (std::vector<Qt::Edges>{{}, Qt::RightEdge}));
            EXPECT_FALSE(asked.outlineShown);
            EXPECT_EQ(frame->geometry(), before) << "the compositor places the window, not the player";
        } else {
            EXPECT_TRUE(asked.edges.empty());
            EXPECT_NE(frame->geometry().topLeft(), before.topLeft()) << "the player follows the drag";
        }
        EXPECT_FALSE(AnOutlineIsShown());
        EXPECT_EQ(view.GetPageIndex(), pageBefore) << "a drag is no click on the page";
        frame->close();
    }
}

TEST_F(PlayerWindowTest, NothingOutsideTheBooksOutlineShowsTheSkinsMaskColour) {
    for (const PlayerKind kind : {PlayerKind::Zelcab, PlayerKind::Pocketreel}) {
        SCOPED_TRACE(static_cast<int>(kind));
        const auto frame = Start(kind);
        ASSERT_FALSE(frame->mask().isEmpty());
        QApplication::processEvents();
        const testenv::OutsideOutline outside = testenv::CountOutsideOutline(*frame);
        EXPECT_GT(outside.pixels, 0) << "the skin's margin and corners lie outside the outline";
        EXPECT_EQ(outside.maskColoured, 0);
        frame->close();
    }
}

// The Size button grows the book from where it stands (a centred player stands 98 pixels down on
// a laptop's screen). Where the compositor places the windows the player cannot move its window
// back onto the screen: the window is maximized by the compositor and the book stands inside
// it, the window clear and open to clicks round the book; the Size button back gives the
// window the book's size again.
TEST_F(PlayerWindowTest, TheSizeButtonKeepsTheBookWithinALaptopsScreen) {
    if (!testenv::OnLaptopScreen()) return;
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    for (const char* windowSystem : {"xcb", "wayland"})
        for (const PlayerKind kind : {PlayerKind::Zelcab, PlayerKind::Pocketreel}) {
            SCOPED_TRACE(std::string(windowSystem) + " " + std::to_string(static_cast<int>(kind)));
            StandInWindowSystem(windowSystem);
            const bool compositorPlaces = CompositorPlacesWindows();
            const auto frame = Start(kind);
            CZELView& view = *frame->View();
            const QPoint given = frame->geometry().topLeft();
            const auto shownBook = [&] {
                return testenv::ShownRect(*frame, view, compositorPlaces, given);
            };
            EXPECT_TRUE(area.contains(shownBook())) << "opened within the screen";
            const QSize before = view.size();
            view.OnCommand(ID_SIZE);
            EXPECT_GT(view.height(), before.height()) << "the book grew";
            // A maximized window takes its size when the window system grants it.
            ASSERT_TRUE(QTest::qWaitFor(
                [&] { return !frame->isMaximized() || frame->rect().contains(view.geometry()); },
                testenv::kEventLimitMs));
            const QRect book = shownBook();
            EXPECT_TRUE(area.contains(book))
                << book.x() << "," << book.y() << " " << book.width() << "x" << book.height();
            if (frame->size() != view.size()) {
                // A corner of the window beside the book.
                const QRect inside = frame->rect();
                QPoint beside;
                for (const QPoint corner : {inside.topLeft(), inside.bottomRight()})
                    if (!view.geometry().contains(corner)) beside = corner;
                ASSERT_FALSE(view.geometry().contains(beside));
                const QImage drawn = frame->grab().toImage();
                EXPECT_EQ(qAlpha(drawn.pixel(beside)), 0) << "nothing is drawn beside the book";
                EXPECT_FALSE(frame->windowHandle()->mask().contains(beside)) << "a click there passes";
                EXPECT_TRUE(frame->windowHandle()->mask().contains(view.geometry().center()));
            }
            view.OnCommand(ID_SIZE);
            EXPECT_EQ(view.size(), before) << "the book is back to its size";
            EXPECT_TRUE(QTest::qWaitFor([&] { return frame->size() == before; }, testenv::kEventLimitMs))
                << "the window is the book again: " << frame->width() << "x" << frame->height();
            EXPECT_FALSE(frame->windowState() & Qt::WindowMaximized);
            frame->close();
        }
}

// Where the program draws the title bar (Wayland) a box narrower than its title shows it cut.
TEST(PlayerBoxTitles, ThePasswordBoxIsAsWideAsItsTitleNeeds) {
    player::CAlbumPasswordDlg box(nullptr);
    box.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&box, testenv::kEventLimitMs));
    EXPECT_GE(box.width(), TitleBarWidthFor(box.windowTitle()));
    EXPECT_GT(TitleBarWidthFor(box.windowTitle()), TitleBarWidthFor("Open")) << "the width follows the title";
}
