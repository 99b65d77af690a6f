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

#include <algorithm>

#include "albumview/ZELDoc.h"
#include "albumview/ZELView.h"
#include "core/image/DibHelpers.h"
#include "core/image/PackedDibFile.h"
#include "core/ui/QtRect.h"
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

// A case's name in a failure's trace: the window system stood in for, and the player.
std::string CaseName(const WindowSystemStandIn& system, PlayerKind kind) {
    return system.name.toStdString() + (system.xwayland ? " (XWayland) " : " ") +
           std::to_string(static_cast<int>(kind));
}

bool AnOutlineIsShown() {
    for (QWidget* widget : QApplication::allWidgets())
        if (qobject_cast<QRubberBand*>(widget) && widget->isVisible()) return true;
    return false;
}

}  // namespace

// A drag asks the window manager to move the player where the manager offers it: a Wayland
// compositor, and an X11 manager that offers _NET_WM_MOVERESIZE (XWayland's may ignore a program's
// own moves). Under an X11 manager without the request the player moves its window itself.
TEST_F(PlayerWindowTest, ADragAsksTheWindowManagerToMoveAndDrawsNothingOverTheBook) {
    struct Asked {
        std::vector<Qt::Edges> edges;
        bool outlineShown = false;
    };
    const struct {
        const char* windowSystem;
        bool managerMoves;
    } cases[] = {{"wayland", true}, {"xcb", true}, {"xcb", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.windowSystem) + (c.managerMoves ? " manager moves" : " player moves"));
        Asked asked;
        StandInWindowSystem(c.windowSystem, [&](QWindow&, Qt::Edges edges) {
            asked.edges.push_back(edges);
            asked.outlineShown = AnOutlineIsShown();
            return c.managerMoves;
        });
        const auto frame = Start(PlayerKind::Zelcab);
        CZELView& view = *frame->View();
        const QRect before = frame->geometry();
        const RECT page = view.GetPageRect();
        const int pageBefore = view.GetPageIndex();

        // A drag from the page, then one from the right edge, which resizes.
        testenv::Drag(view, QPoint(page.left + 40, page.top + 40), QPoint(60, 30));
        testenv::Drag(view, QPoint(view.width() - 2, view.height() / 2), QPoint(40, 0));
        EXPECT_EQ(asked.edges, (std::vector<Qt::Edges>{{}, Qt::RightEdge}));
        EXPECT_FALSE(asked.outlineShown);
        if (c.managerMoves)
            EXPECT_EQ(frame->geometry(), before) << "the manager places the window, not the player";
        else
            EXPECT_NE(frame->geometry().topLeft(), before.topLeft()) << "the player follows the drag";
        EXPECT_FALSE(AnOutlineIsShown());
        EXPECT_EQ(view.GetPageIndex(), pageBefore) << "a drag is no click on the page";
        frame->close();
    }
}

// X11 cuts a window to its shape, but XWayland shows a Wayland compositor the whole window: there
// too nothing but transparency lies outside the outline.
TEST_F(PlayerWindowTest, NothingOutsideTheBooksOutlineShowsTheSkinsMaskColour) {
    const WindowSystemStandIn systems[] = {{.name = "offscreen"}, {.name = "wayland"}, {.name = "xcb", .xwayland = true}};
    for (const WindowSystemStandIn& system : systems)
        for (const PlayerKind kind : {PlayerKind::Zelcab, PlayerKind::Pocketreel}) {
            SCOPED_TRACE(CaseName(system, kind));
            StandInWindowSystemAs(system);
            const auto frame = Start(kind);
            ASSERT_FALSE(frame->mask().isEmpty());
            QApplication::processEvents();
            const testenv::OutsideOutline outside = testenv::CountOutsideOutline(*frame);
            EXPECT_GT(outside.pixels, 0) << "the skin's margin and corners lie outside the outline";
            EXPECT_EQ(outside.maskColoured, 0);
            EXPECT_EQ(outside.opaque, 0);
            frame->close();
        }
}

// The Size button grows the book from where it stands (a centred player stands 98 pixels down on
// a laptop's screen). Where the window manager maximizes on request (a Wayland compositor, where
// the player cannot move its window back onto the screen, and an X11 manager that offers it) the
// window is maximized and the book stands inside it, the window clear and open to clicks round
// the book; the Size button back gives the window the book's size again. Under an X11 manager
// that does not, the player moves the grown window back onto the screen itself.
TEST_F(PlayerWindowTest, TheSizeButtonKeepsTheBookWithinALaptopsScreen) {
    if (!testenv::OnLaptopScreen()) return;
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    const WindowSystemStandIn systems[] = {{.name = "wayland"},
                                           {.name = "xcb"},
                                           {.name = "xcb", .xwayland = true},
                                           {.name = "xcb", .managerMaximizes = false}};
    for (const WindowSystemStandIn& system : systems)
        for (const PlayerKind kind : {PlayerKind::Zelcab, PlayerKind::Pocketreel}) {
            SCOPED_TRACE(system.name.toStdString() + (system.managerMaximizes ? " maximizes" : "") +
                         (system.xwayland ? " XWayland " : " ") + std::to_string(static_cast<int>(kind)));
            StandInWindowSystemAs(system);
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
            // Asked of the window manager: a manager may place windows itself (XWayland's may).
            EXPECT_EQ(frame->isMaximized(), system.managerMaximizes);
            if (frame->size() != view.size()) {
                // A corner of the window beside the book.
                const QRect inside = frame->rect();
                QPoint beside;
                for (const QPoint corner : {inside.topLeft(), inside.bottomRight()})
                    if (!view.geometry().contains(corner)) beside = corner;
                ASSERT_FALSE(view.geometry().contains(beside));
                // X11 cuts the window to the book; elsewhere nothing is drawn beside it.
                if (!WindowSystemCutsShapes()) {
                    const QImage drawn = frame->grab().toImage();
                    EXPECT_EQ(qAlpha(drawn.pixel(beside)), 0) << "nothing is drawn beside the book";
                }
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

// What the window gives the window system holds no pixel of the skin's mask colour at any step
// of a Size and back, with a drag of the grown book between: where the window system does not cut
// the window (a Wayland compositor, XWayland's) every pixel drawn is shown, and the skin's red
// margin left of the book must stay transparent while the window is grown, held and let go.
TEST_F(PlayerWindowTest, NoFrameOfASizeAndBackShowsTheSkinsMaskColour) {
    if (!testenv::OnLaptopScreen()) return;
    const WindowSystemStandIn systems[] = {{.name = "wayland"}, {.name = "xcb", .xwayland = true}};
    const auto maskColoured = [](QWidget& window) {
        QApplication::processEvents();
        const QImage shown = window.screen()->grabWindow(window.winId()).toImage();
        int count = 0;
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x)
                count += (shown.pixel(x, y) | 0xFF000000) == kMaskColour;
        return count;
    };
    for (const WindowSystemStandIn& system : systems)
        for (const PlayerKind kind : {PlayerKind::Zelcab, PlayerKind::Pocketreel}) {
            SCOPED_TRACE(CaseName(system, kind));
            StandInWindowSystemAs(system);
            const auto frame = Start(kind);
            CZELView& view = *frame->View();
            const QSize own = view.size();
            EXPECT_EQ(maskColoured(*frame), 0) << "as opened";
            view.OnCommand(ID_SIZE);
            EXPECT_EQ(maskColoured(*frame), 0) << "grown, before the window system's answer";
            ASSERT_TRUE(QTest::qWaitFor([&] { return frame->isMaximized() && frame->rect().contains(view.geometry()); },
                                        testenv::kEventLimitMs));
            EXPECT_EQ(maskColoured(*frame), 0) << "grown, held in the maximized window";
            testenv::Drag(view, QPoint(2, view.height() / 2), QPoint(-40, 30),
                          [&] { EXPECT_EQ(maskColoured(*frame), 0) << "halfway through a drag of the book"; });
            EXPECT_EQ(maskColoured(*frame), 0) << "dragged";
            for (int press = 0; press < 6 && view.width() > own.width(); ++press) {
                view.OnCommand(ID_SIZE);
                EXPECT_EQ(maskColoured(*frame), 0) << "after Size press " << press;
            }
            ASSERT_TRUE(QTest::qWaitFor([&] { return frame->size() == own; }, testenv::kEventLimitMs));
            EXPECT_EQ(maskColoured(*frame), 0) << "given back its size";
            frame->close();
        }
}

// The grown book held within the compositor's area stands in a maximized window, which no
// compositor moves: the player moves the book inside it. The book follows the pointer with
// nothing drawn over it, and no pointer grab is asked for, which Wayland grants to popups only.
TEST_F(PlayerWindowTest, TheHeldBookFollowsADragWithNothingDrawnOverIt) {
    if (!testenv::OnLaptopScreen()) return;
    std::vector<Qt::Edges> asked;
    StandInWindowSystem("wayland", [&](QWindow&, Qt::Edges edges) { return asked.push_back(edges), true; });
    const auto frame = Start(PlayerKind::Zelcab);
    CZELView& view = *frame->View();
    view.OnCommand(ID_SIZE);
    ASSERT_TRUE(QTest::qWaitFor([&] { return frame->isMaximized() && frame->rect().contains(view.geometry()); },
                                testenv::kEventLimitMs));
    QApplication::processEvents();
    const QPoint start = view.pos();
    const QSize room = frame->size() - view.size();
    ASSERT_TRUE(room.width() >= 40 || room.height() >= 40) << "the book has room to move";
    // Toward the middle, where there is room; where the book fills the window it stays.
    const QPoint by(start.x() > room.width() / 2 ? -40 : 40, start.y() > room.height() / 2 ? -40 : 40);
    const auto within = [&](QPoint at) {
        return QPoint(std::clamp(at.x(), 0, room.width()), std::clamp(at.y(), 0, room.height()));
    };
    const int pageBefore = view.GetPageIndex();
    const QPoint pageCentre = ToQRect(view.GetPageRect()).center();
    const auto shownBook = [&] {
        QApplication::processEvents();
        return frame->screen()->grabWindow(frame->winId()).toImage().copy(view.geometry());
    };
    const QImage bookBefore = shownBook();

    // From the book's left margin, off the page (the left edge resizes nothing).
    testenv::Drag(view, QPoint(2, view.height() / 2), by, [&] {
        EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
        EXPECT_EQ(view.pos(), within(start + by / 2)) << "the book follows the pointer";
        EXPECT_FALSE(AnOutlineIsShown());
        // The window shows the book as it was: nothing lies over it.
        const QImage bookNow = shownBook();
        for (const QPoint at : {pageCentre, pageCentre + QPoint(-60, -40), pageCentre + QPoint(60, 40)})
            EXPECT_EQ(bookNow.pixel(at), bookBefore.pixel(at)) << at.x() << "," << at.y();
    });
    EXPECT_EQ(view.pos(), within(start + by)) << "released where the pointer left it";
    EXPECT_TRUE(asked.empty()) << "no compositor moves a maximized window";
    EXPECT_EQ(view.GetPageIndex(), pageBefore) << "a drag is no click on the page";
    frame->close();
}

// Where the program draws the title bar (Wayland) a box narrower than its title shows it cut; where
// the window manager draws it (X11) the box keeps the width its fixed layout fills.
TEST(PlayerBoxTitles, ThePasswordBoxIsAsWideAsItsTitleNeedsWhereTheProgramDrawsTheTitle) {
    EXPECT_GT(TitleBarWidthFor("Open Password Protected Album"), TitleBarWidthFor("Open"))
        << "the width follows the title";
    int ownWidth = 0;
    for (const char* windowSystem : {"xcb", "wayland"}) {
        SCOPED_TRACE(windowSystem);
        StandInWindowSystem(windowSystem);
        player::CAlbumPasswordDlg box(nullptr);
        box.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&box, testenv::kEventLimitMs));
        if (CompositorPlacesWindows()) {
            EXPECT_GE(box.width(), TitleBarWidthFor(box.windowTitle()));
            EXPECT_GT(box.width(), ownWidth);
        } else {
            ownWidth = box.width();
            EXPECT_LT(ownWidth, TitleBarWidthFor(box.windowTitle())) << "a box narrower than its title";
            // The fixed layout fills the box: its rightmost control ends near the right edge.
            int right = 0;
            for (const QWidget* control : box.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
                right = std::max(right, control->geometry().right());
            EXPECT_LT(box.width() - right, 40) << "no blank strip at the right";
        }
    }
    StandInWindowSystem({});
}
