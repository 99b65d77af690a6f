// A player given back its size stands as it stood: its own size and place, the window the book
// again, under a window manager that maximizes (as openbox, xfwm4 and XWayland's do), under none,
// and under one that has ended and left its claims on the root window. Every way back is walked:
// the Size button twice, Size then a drag of the grown book then Size, and the manager's own
// restore while the book is grown, or as its maximize lands. Run on a private laptop-sized X
// server, the pointer given by the X server's test extension.
#include <gtest/gtest.h>

#include <QStandardPaths>
#include <QTest>

#include <cstdlib>
#include <memory>

#include "core/formats/AlbumPackage.h"
#include "tests/common/ChildProgram.h"
#include "tests/common/PrivateDisplay.h"
#include "tests/common/TestEnvironment.h"
#include "tests/common/WaitLimits.h"
#include "tests/players/AlbumFixture.h"
#include "tests/players/PlayerOnDisplay.h"
// Xlib's names after every Qt header.
#include "tests/common/StandInWindowManager.h"

using namespace playertest;

namespace {

enum class Manager { Maximizes, Absent, Ended };
enum class WayBack { SizeTwice, SizeDragSize, ManagersRestore, ManagersRestoreAtOnce };

const char* Named(Manager manager) {
    switch (manager) {
    case Manager::Maximizes: return "a manager that maximizes";
    case Manager::Absent: return "no manager";
    case Manager::Ended: return "a manager that has ended";
    }
    return "";
}

const char* Named(WayBack way) {
    switch (way) {
    case WayBack::SizeTwice: return "Size, Size";
    case WayBack::SizeDragSize: return "Size, drag, Size";
    case WayBack::ManagersRestore: return "Size, the manager's restore";
    case WayBack::ManagersRestoreAtOnce: return "Size, the manager's restore with its maximize";
    }
    return "";
}

const std::vector<std::string> kOpenboxClaims = {"_NET_WM_MOVERESIZE", "_NET_WM_STATE",
                                                  "_NET_WM_STATE_MAXIMIZED_VERT",
                                                  "_NET_WM_STATE_MAXIMIZED_HORZ"};

// The Size button's middle: ZELCab's row ends at the book's right, Pocketreel's keeps its place
// from the book's left whatever its width.
QPoint SizeButton(const std::string& program, const QRect& book) {
    const QPoint inButton(10, 9);
    return (program == "zelcab" ? QPoint(book.right() + 1 - 49, book.top() + 7)
                                : QPoint(book.left() + 300, book.top() + 7)) +
           inButton;
}

// The player with a toolbar album, cover and back pages included (without them it opens with a
// box first).
std::string AlbumProgram(const std::string& program) {
    const std::string work = testenv::MakeTempFolder("album");
    AlbumFiles album = ToolbarAlbum();
    album["exe_cvpg.x9k"] = album["exe_bkpg.x9k"] = Jpeg(400, 260);
    EXPECT_TRUE(WriteAlbumArchive(work + "/$$$tmp", album));
    CAlbumPackage package;
    EXPECT_TRUE(package.AddFile(work + "/$$$tmp"));
    EXPECT_EQ(package.Build(testenv::BuiltProgram(program), work + "/Photo_Album.exe"), kAlbumPackageDone);
    return work + "/Photo_Album.exe";
}

// The window is the book: as wide and ending where it ends (the header's band above the page is
// left out of the outline while the pointer is below it).
bool IsTheBook(const QRect& window, const QRect& book) {
    return window.contains(book) && book.width() == window.width() && book.bottom() == window.bottom();
}

std::string Described(const QRect& rect) {
    return std::to_string(rect.width()) + "x" + std::to_string(rect.height()) + " at (" +
           std::to_string(rect.x()) + "," + std::to_string(rect.y()) + ")";
}

void WalkEveryWayBack(const std::string& program) {
    for (const char* tool : {"Xvfb", "xdotool"})
        if (QStandardPaths::findExecutable(tool).isEmpty())
            GTEST_SKIP() << tool << " is not installed";
    const std::string albumProgram = AlbumProgram(program);
    const struct {
        Manager manager;
        WayBack way;
    } cases[] = {
        {Manager::Maximizes, WayBack::SizeTwice},   {Manager::Maximizes, WayBack::SizeDragSize},
        {Manager::Maximizes, WayBack::ManagersRestore}, {Manager::Maximizes, WayBack::ManagersRestoreAtOnce},
        {Manager::Absent, WayBack::SizeTwice},
        {Manager::Absent, WayBack::SizeDragSize},     {Manager::Ended, WayBack::SizeTwice},
        {Manager::Ended, WayBack::SizeDragSize},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(program + ", " + Named(c.manager) + ", " + Named(c.way));
        testenv::PrivateDisplay display(false, "1366x768x24");
        ASSERT_FALSE(display.Name().empty());
        std::unique_ptr<testenv::StandInWindowManager> manager;
        if (c.manager != Manager::Absent) {
            manager = std::make_unique<testenv::StandInWindowManager>(display.Name(), kOpenboxClaims);
            ASSERT_TRUE(manager->Running());
        }
        testenv::ChildProgram player(albumProgram, {}, {"DISPLAY=" + display.Name(), "QT_QPA_PLATFORM=xcb"});
        ASSERT_TRUE(player.WaitForFirstWindow(testenv::kEventLimitMs)) << player.Output();
        // The book, after the "Opening" box of the extraction.
        WindowPlace before;
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return (before = ShownWindow(display.Name(), player.Pid())).geometry.height() > 250; },
            testenv::kEventLimitMs));
        // It ends as xfwm4 did while the player runs: its check window goes with it, its claims
        // stay on the root.
        if (c.manager == Manager::Ended)
            manager.reset();
        const auto shown = [&] { return ShownWindow(display.Name(), player.Pid()); };
        // Sampled at every look: a window shown without its outline (its mask taken away before
        // the next one came) shows whole, the clear or masked-off margin round the book included.
        bool shownWhole = false;
        const auto book = [&] {
            const QRect outline = BookOnScreen(display.Name(), before.window);
            shownWhole = shownWhole || outline.isEmpty();
            return outline;
        };
        const QRect ownBook = book();
        ASSERT_TRUE(IsTheBook(before.geometry, ownBook)) << Described(ownBook);
        // The album plays by itself from its start: a right click on the margin stops it.
        const auto margin = [](const QRect& on) { return on.topLeft() + QPoint(6, on.height() / 2); };
        PointerClick(display.Name(), margin(ownBook), 3);

        if (c.way == WayBack::ManagersRestoreAtOnce)
            manager->HoldNextMaximize();
        PointerClick(display.Name(), SizeButton(program, ownBook));
        if (c.way == WayBack::ManagersRestoreAtOnce) {
            // The book has grown inside its own window, which waits for the manager's answer.
            EXPECT_TRUE(QTest::qWaitFor([&] { return book().width() > ownBook.width(); }, testenv::kEventLimitMs))
                << "the book " << Described(book());
            manager->AnswerHeldMaximizeWithRestore();
        }
        // Grown, the book stands whole in its window: the window itself, or in the middle of a
        // maximized one, where it goes once the manager has given the window its size (across:
        // the outline's height depends on where the pointer is).
        QRect grown;
        EXPECT_TRUE(c.way == WayBack::ManagersRestoreAtOnce || QTest::qWaitFor(
            [&] {
                grown = book();
                const QRect window = shown().geometry;
                const QPoint off = grown.center() - window.center();
                return grown.width() > ownBook.width() && window.contains(grown) &&
                       (grown.width() == window.width() || std::abs(off.x()) <= 1);
            },
            testenv::kEventLimitMs))
            << "the book " << Described(book()) << " in a window " << Described(shown().geometry) << "\n"
            << player.Output();
        if (c.way == WayBack::SizeDragSize) {
            PointerDrag(display.Name(), margin(grown), QPoint(-60, 40));
            EXPECT_TRUE(QTest::qWaitFor([&] { return book().topLeft() != grown.topLeft(); }, testenv::kEventLimitMs))
                << "the grown book follows the drag";
            grown = book();
        }
        if (c.way == WayBack::ManagersRestore) {
            manager->RestoreFromManager(before.window);
        } else if (c.way != WayBack::ManagersRestoreAtOnce) {
            // Pocketreel grows a step at each press and goes back from its largest. The book's
            // width tells: its height in the outline depends on where the pointer is.
            for (int press = 0; press < 6 && book().width() > ownBook.width(); ++press) {
                const QRect pressed = book();
                PointerClick(display.Name(), SizeButton(program, pressed));
                EXPECT_TRUE(QTest::qWaitFor([&] { return book().size() != pressed.size(); }, testenv::kEventLimitMs))
                    << "the Size button at " << Described(pressed) << " changed nothing";
            }
        }

        // Back: its own size and place, the window the book again.
        EXPECT_TRUE(QTest::qWaitFor([&] { return shown().geometry == before.geometry && IsTheBook(before.geometry, book()); },
                                    testenv::kEventLimitMs))
            << "the window " << Described(shown().geometry) << " with the book " << Described(book())
            << ", was " << Described(before.geometry) << "\n"
            << player.Output();
        EXPECT_FALSE(shownWhole) << "the window was shown without its outline";
        if (manager) {
            EXPECT_FALSE(manager->IsMaximized(before.window));
            // The next drag is the window's: asked of the manager.
            const size_t asked = manager->MoveResizeRequests().size();
            PointerDrag(display.Name(), margin(ownBook), QPoint(30, 20));
            EXPECT_TRUE(QTest::qWaitFor([&] { return manager->MoveResizeRequests().size() > asked; },
                                        testenv::kEventLimitMs))
                << "no _NET_WM_MOVERESIZE request came";
        } else {
            // A drag that starts on the page moves the window once the pointer has gone a few
            // pixels: the window follows, the book with it.
            PointerDrag(display.Name(), margin(ownBook), QPoint(30, 20));
            EXPECT_TRUE(QTest::qWaitFor(
                [&] {
                    const QRect moved = shown().geometry;
                    return moved.size() == before.geometry.size() && moved.x() > before.geometry.x() &&
                           moved.y() > before.geometry.y() && IsTheBook(moved, book());
                },
                testenv::kEventLimitMs))
                << "the window " << Described(shown().geometry) << " with the book " << Described(book())
                << " after a drag by 30,20";
        }
    }
}

}  // namespace

TEST(PlayerWindowRestore, ZELCabGivenBackItsSizeStandsAsItStoodUnderEveryManager) { WalkEveryWayBack("zelcab"); }

TEST(PlayerWindowRestore, PocketreelGivenBackItsSizeStandsAsItStoodUnderEveryManager) {
    WalkEveryWayBack("pocketreel");
}
