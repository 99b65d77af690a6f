// A received album on X11 is moved by the window manager where the manager offers it
// (_NET_WM_MOVERESIZE, as every common manager and XWayland's do): a manager may place windows
// itself and ignore a program's own moves, as weston's does. Under a manager that offers no such
// request the player still moves its window itself. Run on a private X server with a stand-in
// manager, the drag given by the X server's test pointer.
#include <gtest/gtest.h>

#include <QStandardPaths>
#include <QTest>

#include "core/formats/AlbumPackage.h"
#include "tests/common/ChildProgram.h"
#include "tests/common/PrivateDisplay.h"
#include "tests/common/ShownIdentity.h"
#include "tests/common/StandInWindowManager.h"
#include "tests/common/WaitLimits.h"
#include "tests/players/AlbumFixture.h"
#include "tests/players/PlayerOnDisplay.h"

using namespace playertest;

TEST(PlayerWindowManager, ADragAsksTheManagerToMoveThePlayerWhereItOffersToAndMovesItElsewhere) {
    for (const char* tool : {"Xvfb", "xdotool"})
        if (QStandardPaths::findExecutable(tool).isEmpty())
            GTEST_SKIP() << tool << " is not installed";
    const std::string work = testenv::MakeTempFolder("album");
    // With its cover and back pages: without them the player opens with a box first.
    AlbumFiles album = PlayableAlbum("[attrib]\r\n");
    album["exe_cvpg.x9k"] = album["exe_bkpg.x9k"] = Jpeg(400, 260);
    ASSERT_TRUE(WriteAlbumArchive(work + "/$$$tmp", album));
    CAlbumPackage package;
    ASSERT_TRUE(package.AddFile(work + "/$$$tmp"));
    ASSERT_EQ(package.Build(testenv::BuiltProgram("zelcab"), work + "/Photo_Album.exe"), kAlbumPackageDone);

    const struct {
        const char* what;
        std::vector<std::string> supported;
        bool managerMoves;
    } cases[] = {
        {"a manager that moves windows on request",
         {"_NET_WM_MOVERESIZE", "_NET_WM_STATE", "_NET_WM_STATE_MAXIMIZED_VERT", "_NET_WM_STATE_MAXIMIZED_HORZ"},
         true},
        {"a manager without the request", {"_NET_WM_STATE"}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        testenv::PrivateDisplay display;
        ASSERT_FALSE(display.Name().empty());
        testenv::StandInWindowManager manager(display.Name(), c.supported);
        ASSERT_TRUE(manager.Running());
        testenv::ChildProgram player(work + "/Photo_Album.exe", {},
                                     {"DISPLAY=" + display.Name(), "QT_QPA_PLATFORM=xcb"});
        ASSERT_TRUE(player.WaitForFirstWindow(testenv::kEventLimitMs)) << player.Output();
        // The book, after the "Opening" box of the extraction.
        WindowPlace before;
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return (before = ShownWindow(display.Name(), player.Pid())).geometry.height() > 300; },
            testenv::kEventLimitMs));

        // From the book's left margin, off the page: the left edge resizes nothing. The album
        // plays by itself from its start: a right click there stops it and does nothing more.
        const QPoint margin = before.geometry.topLeft() + QPoint(12, before.geometry.height() / 2);
        testenv::OnDisplay(display.Name(), "xdotool",
                           {"mousemove", QString::number(margin.x()), QString::number(margin.y()), "click", "3"});
        const QPoint by(-60, 40);
        PointerDrag(display.Name(), margin, by);
        if (c.managerMoves) {
            ASSERT_TRUE(QTest::qWaitFor([&] { return !manager.MoveResizeRequests().empty(); },
                                        testenv::kEventLimitMs))
                << "no _NET_WM_MOVERESIZE request came\n" << player.Output();
            const auto requests = manager.MoveResizeRequests();
            EXPECT_EQ(requests.front().window, before.window);
            EXPECT_EQ(requests.front().direction, 8) << "a move";
        } else {
            EXPECT_TRUE(QTest::qWaitFor(
                [&] { return ShownWindow(display.Name(), player.Pid()).geometry.topLeft() == before.geometry.topLeft() + by; },
                testenv::kEventLimitMs))
                << "the player moves its window itself\n" << player.Output();
            EXPECT_TRUE(manager.MoveResizeRequests().empty());
        }
    }
}
