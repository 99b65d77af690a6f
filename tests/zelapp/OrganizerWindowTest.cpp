// The organizer's own window: its Size button and the drag that moves it, on a laptop's screen
// and where the compositor places the windows.

#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QScreen>
#include <QTest>
#include <QWindow>

#include "albumview/ZELDoc.h"
#include "albumview/ZELView.h"
#include "core/files/MessageSink.h"
#include "core/ui/WindowSystem.h"
#include "tests/albumview/PageFixtures.h"
#include "zelapp/AlbumViewFactory.h"
#include "tests/common/CompositorPlacement.h"
#include "tests/common/LaptopScreen.h"
#include "tests/common/PointerDrag.h"
#include "tests/common/WaitLimits.h"
#include "tests/zelapp/OrganizerInZelApp.h"

namespace {

QString Describe(const QRect& r) {
    return QString("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// Wayland, and X11 under a manager that maximizes on request and under one that does not.
const WindowSystemStandIn kWindowSystems[] = {
    {.name = "wayland"}, {.name = "xcb"}, {.name = "xcb", .managerMaximizes = false}};

std::string Describe(const WindowSystemStandIn& system) {
    return system.name.toStdString() + (system.managerMaximizes ? " maximizes" : "");
}

}  // namespace

using OrganizerWindow = OrganizerInZelApp;

// The Size button grows the organizer from where it stands: on a laptop's screen it stays within
// the available area, a drag on its top band still moves it, and the button again gives the
// window its own size. Where the compositor places the windows (which moves no maximized window)
// the window is maximized and the organizer stands and moves inside it.
TEST_F(OrganizerWindow, SizeButtonKeepsTheOrganizerWithinALaptopsScreenAndItStillMoves) {
    if (!testenv::OnLaptopScreen()) return;
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    for (WindowSystemStandIn system : kWindowSystems) {
        SCOPED_TRACE(Describe(system));
        const bool managerMaximizes = system.managerMaximizes;
        int compositorMoves = 0;
        system.systemMove = [&](QWindow&, Qt::Edges) { return ++compositorMoves, true; };
        StandInWindowSystemAs(system);
        const bool compositorPlaces = CompositorPlacesWindows();
        Open();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(frame_.get(), testenv::kEventLimitMs));
        const QPoint given = frame_->geometry().topLeft();
        const auto shown = [&] { return testenv::ShownRect(*frame_, *view_, compositorPlaces, given); };
        const QSize before = view_->size();

        view_->OnCommand(kCmdToggleSize);
        EXPECT_GT(view_->height(), before.height()) << "the organizer grew";
        // A maximized window takes its size when the window system grants it.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return !frame_->isMaximized() || frame_->rect().contains(view_->geometry()); },
            testenv::kEventLimitMs));
        const QRect grown = shown();
        EXPECT_TRUE(area.contains(grown)) << Describe(grown).toStdString();

        EXPECT_EQ(frame_->isMaximized(), managerMaximizes);
        const QPoint by(-30, -8);
        testenv::Drag(*view_, QPoint(view_->width() / 2, 30), by, [&] {
            if (!frame_->isMaximized())
                return;
            // Inside the maximized window the organizer itself follows the pointer, nothing drawn
            // over it, without the pointer grab Wayland refuses.
            EXPECT_EQ(shown().topLeft(), grown.topLeft() + by / 2) << Describe(shown()).toStdString();
            if (compositorPlaces) {
                EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
            }
        });
        if (managerMaximizes) {
            EXPECT_EQ(compositorMoves, 0) << "no manager moves a maximized window";
            EXPECT_EQ(shown().topLeft(), grown.topLeft() + by) << Describe(shown()).toStdString();
        } else {
            EXPECT_EQ(compositorMoves, 1) << "the manager moves the window";
        }

        view_->OnCommand(kCmdToggleSize);
        EXPECT_EQ(view_->size(), before) << "the organizer is back to its size";
        EXPECT_TRUE(QTest::qWaitFor([&] { return frame_->size() == before; }, testenv::kEventLimitMs))
            << "the window is the organizer again: " << frame_->width() << "x" << frame_->height();
        EXPECT_FALSE(frame_->windowState() & Qt::WindowMaximized);
        EXPECT_EQ(view_->geometry(), frame_->rect());
        frame_.reset();
    }
    StandInWindowSystem({});
}

// The album opened from the grown organizer stays within a laptop's screen, and leaving it gives
// the organizer its window, the organizer filling it.
TEST_F(OrganizerWindow, TheAlbumOpenedFromTheGrownOrganizerGivesItsWindowBack) {
    if (!testenv::OnLaptopScreen()) return;
    const std::string page = root_ + "/one.jpg";
    ASSERT_TRUE(pagefixture::WriteSolidJpeg(page, 100, 80, Qt::red));
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    for (const WindowSystemStandIn& system : kWindowSystems) {
        SCOPED_TRACE(Describe(system));
        const bool managerMaximizes = system.managerMaximizes;
        StandInWindowSystemAs(system);
        const bool compositorPlaces = CompositorPlacesWindows();
        CZELDoc document;
        CSilentSink sink;
        frame_ = std::make_unique<zel::CMainFrame>(
            [this](zel::CMainFrame& frame) { return zel::MakeOrganizerView(*app_, frame); },
            MakeAlbumViewFactory(document, sink));
        view_ = dynamic_cast<COrgView*>(frame_->ShownView());
        ASSERT_NE(view_, nullptr);
        frame_->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(frame_.get(), testenv::kEventLimitMs));
        const QPoint given = frame_->geometry().topLeft();
        const QSize before = view_->size();
        view_->OnCommand(kCmdToggleSize);
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return !frame_->isMaximized() || frame_->rect().contains(view_->geometry()); },
            testenv::kEventLimitMs));
        const QRect grown = testenv::ShownRect(*frame_, *view_, compositorPlaces, given);

        frame_->m_PageList = {QString::fromStdString(page)};
        ASSERT_EQ(frame_->SwitchSection(1), 1);
        auto* album = dynamic_cast<CZELView*>(frame_->ShownView());
        ASSERT_NE(album, nullptr);
        // Held within the manager's area, the organizer gives the window back first and the
        // album opens at the organizer's own size; elsewhere it opens where the organizer stood.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !frame_->isMaximized(); }, testenv::kEventLimitMs));
        const QRect shownAlbum = testenv::ShownRect(*frame_, *album, compositorPlaces, given);
        EXPECT_EQ(shownAlbum.size(), managerMaximizes ? before : grown.size());
        EXPECT_TRUE(area.contains(shownAlbum));

        album->OnCommand(ID_EXIT_ALBUM);
        ASSERT_EQ(frame_->ShownView(), view_);
        const QSize expected = managerMaximizes ? before : grown.size();
        EXPECT_TRUE(QTest::qWaitFor([&] { return frame_->size() == expected; }, testenv::kEventLimitMs))
            << frame_->width() << "x" << frame_->height();
        EXPECT_FALSE(frame_->windowState() & Qt::WindowMaximized);
        EXPECT_EQ(view_->geometry(), frame_->rect());
        EXPECT_TRUE(area.contains(testenv::ShownWindowRect(*frame_, compositorPlaces, given)));
        frame_.reset();
    }
    StandInWindowSystem({});
}
