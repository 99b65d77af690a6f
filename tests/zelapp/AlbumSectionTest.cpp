// The album section of the main frame: its view and backdrop come from the frame's factory.
#include "albumview/AlbumBackdropWnd.h"
#include "albumview/AlbumSettingsDlg.h"
#include "albumview/DrawObj.h"
#include "albumview/ZELDoc.h"
#include "albumview/ZELView.h"
#include "core/files/MessageSink.h"
#include "tests/albumview/PageFixtures.h"
#include "tests/common/CompositorPlacement.h"
#include "tests/common/LaptopScreen.h"
#include "core/ui/WindowSystem.h"
#include "tests/common/TestEnvironment.h"
#include "tests/common/WaitLimits.h"
#include "tests/core/BmpFixtures.h"
#include "tests/zelapp/ZelAppFixture.h"
#include "platform/Paths.h"
#include "albumview/AlbumToolbar.h"
#include "zelapp/AlbumViewFactory.h"
#include "zelapp/MainFrame.h"
#include "zelapp/MainFrameAlbumSettings.h"
#include "platform/Messages.h"

#include <QApplication>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

TEST(AlbumBackdropWndTest, FrameGetsOneBackdropAndItGoesWithTheFrame) {
    CZELDoc document;
    CSilentSink sink;
    QPointer<QWidget> backdrop;
    {
        zel::CMainFrame frame(nullptr, MakeAlbumViewFactory(document, sink));
        CAlbumBackdropWnd* made = CAlbumBackdropWnd::Create(frame, frame.m_pBackdrop);
        EXPECT_EQ(frame.m_pBackdrop, made);
        EXPECT_EQ(CAlbumBackdropWnd::Create(frame, frame.m_pBackdrop), made);
        EXPECT_EQ(made->parentWidget(), nullptr);  // a window of its own, never kept above the album
        backdrop = made;
        made->ShowFullScreen(true, RGB(0, 0, 0));
        frame.DestroyWindow();
        EXPECT_FALSE(made->isVisible());
    }
    EXPECT_TRUE(backdrop.isNull());
}

TEST(AlbumViewFactoryTest, MainFrameOpensTheAlbumSectionAtTheFrontCover) {
    const std::string folder = testenv::MakeTempFolder("album");
    ASSERT_TRUE(pagefixture::WriteSolidJpeg(folder + "/one.jpg", 100, 80, Qt::red));
    CZELDoc document;
    CSilentSink sink;
    zel::CMainFrame frame(nullptr, MakeAlbumViewFactory(document, sink));
    frame.show();
    EXPECT_EQ(frame.SwitchSection(1), 0);  // no album handed over yet
    frame.m_PageList = {QString::fromStdString(folder + "/one.jpg")};
    frame.m_nStartPage = 0;
    ASSERT_EQ(frame.SwitchSection(1), 1);
    auto* view = dynamic_cast<CZELView*>(frame.ShownView());
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->GetPageIndex(), 0);
    ASSERT_EQ(document.GetObjects().size(), 1u);
    EXPECT_STREQ(document.GetObjects()[0]->GetRuntimeClass()->m_lpszClassName, "CDrawJpeg");
    // Without a skin archive the page still draws, in its theme colour.
    EXPECT_FALSE(view->RenderPage().isNull());
}

// The album view's Size button grows the book from where it stands: on a laptop's screen the grown
// book stays within the screen's available area. Where the window manager maximizes on request
// (a Wayland compositor, where ZELapp cannot move its window back onto the screen, and an X11
// manager that offers it) the window is maximized and the book stands inside; leaving the album
// gives the organizer the window as it was.
TEST(AlbumViewFactoryTest, SizeButtonKeepsTheBookWithinALaptopsScreen) {
    if (!testenv::OnLaptopScreen()) return;
    const std::string folder = testenv::MakeTempFolder("album");
    ASSERT_TRUE(pagefixture::WriteSolidJpeg(folder + "/one.jpg", 100, 80, Qt::red));
    const WindowSystemStandIn systems[] = {
        {.name = "wayland"}, {.name = "xcb"}, {.name = "xcb", .managerMaximizes = false}};
    for (const WindowSystemStandIn& system : systems) {
        SCOPED_TRACE(system.name.toStdString() + (system.managerMaximizes ? " maximizes" : ""));
        const bool managerMaximizes = system.managerMaximizes;
        StandInWindowSystemAs(system);
        const bool compositorPlaces = CompositorPlacesWindows();
        CZELDoc document;
        CSilentSink sink;
        zel::CMainFrame frame(nullptr, MakeAlbumViewFactory(document, sink));
        frame.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame, testenv::kEventLimitMs));
        frame.m_PageList = {QString::fromStdString(folder + "/one.jpg")};
        ASSERT_EQ(frame.SwitchSection(1), 1);
        auto* view = dynamic_cast<CZELView*>(frame.ShownView());
        ASSERT_NE(view, nullptr);
        const QRect area = frame.screen()->availableGeometry();
        const QPoint given = frame.geometry().topLeft();
        const auto shownBook = [&] { return testenv::ShownRect(frame, *view, compositorPlaces, given); };
        EXPECT_TRUE(area.contains(shownBook())) << "opened within the screen";
        const QSize before = frame.size();
        view->OnCommand(ID_SIZE);
        EXPECT_GT(view->height(), before.height()) << "the book grew";
        // A maximized window takes its size when the window system grants it.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return !frame.isMaximized() || frame.rect().contains(view->geometry()); },
            testenv::kEventLimitMs));
        const QRect book = shownBook();
        EXPECT_TRUE(area.contains(book)) << book.x() << "," << book.y() << " " << book.width() << "x" << book.height();
        EXPECT_EQ(frame.isMaximized(), managerMaximizes);

        view->OnCommand(ID_EXIT_ALBUM);
        const auto shownWindow = [&] { return testenv::ShownWindowRect(frame, compositorPlaces, given); };
        EXPECT_FALSE(frame.isMaximized());
        // A compositor lets a maximized window go in its own time.
        ASSERT_TRUE(QTest::qWaitFor([&] { return frame.geometry() != area; }, testenv::kEventLimitMs));
        const QRect organizer = shownWindow();
        EXPECT_TRUE(area.contains(organizer))
            << organizer.x() << "," << organizer.y() << " " << organizer.width() << "x" << organizer.height();
        EXPECT_EQ(frame.ShownView()->geometry(), frame.rect());
    }
    StandInWindowSystem({});
}

// A click on a toolbar button acts however soon after the pointer arrived: while the pointer is
// on the page the header leaves the window's outline, but its buttons stay in it, round as they
// are drawn, so a press at once lands on a button and not behind the window.
TEST(AlbumViewFactoryTest, AToolbarClickActsAtOnceAfterThePointerArrives) {
    const std::vector<uint32_t> pixels(20 * 18, 0x336699);
    const std::string picture = bmpfixture::MakeBmp24(20, 18, pixels.data());
    zeltest::MakeProgramFolder(zeltest::SkinBody(8), zeltest::SkinHeader(),
                               {{"bkimage/b.bmp", picture}, {"bkimage/b_on.bmp", picture}});
    std::string layout = "[btnzel]\nbtnnums=5\n";
    for (int slot = 0; slot <= 5; ++slot)
        layout += "[btnnums" + std::to_string(slot) + "]\nid=" + std::to_string(1800 + slot) + "\non=b_on\noff=b\n";
    ASSERT_TRUE(testenv::WriteFile(platform::ProgramFolder() + "zl_para.ini", layout));
    zel::CZELApp app;  // it opens the program folder made above
    app.OpenSkinArchive();
    const std::string folder = testenv::MakeTempFolder("album");
    QStringList pages;
    for (const char* name : {"/a.jpg", "/b.jpg", "/c.jpg"}) {
        ASSERT_TRUE(pagefixture::WriteSolidJpeg(folder + name, 80, 60, Qt::red));
        pages.push_back(QString::fromStdString(folder + name));
    }
    CZELDoc document;
    CSilentSink sink;
    zel::CMainFrame frame(nullptr, MakeAlbumViewFactory(document, sink));
    frame.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame, testenv::kEventLimitMs));
    frame.m_PageList = pages;
    ASSERT_EQ(frame.SwitchSection(1), 1);
    auto* view = dynamic_cast<CZELView*>(frame.ShownView());
    ASSERT_NE(view, nullptr);
    view->OnCommand(ID_STOP);
    CImageButton* next = view->Toolbar().ButtonFor(ID_NEXT_PAGE);
    ASSERT_NE(next, nullptr);
    const QPoint nextCentre = view->mapTo(&frame, next->geometry().center());

    const RECT page = view->GetPageRect();
    QTest::mouseMove(view, QPoint(page.left + 20, page.bottom - 20));
    view->OnShapePoll();
    ASSERT_EQ(frame.m_nRegionForm, 0) << "the header hides while the pointer is on the page";
    EXPECT_TRUE(frame.mask().contains(nextCentre)) << "a press at once on the button reaches the window";
    EXPECT_FALSE(frame.mask().contains(view->mapTo(&frame, next->geometry().topLeft())))
        << "the button shows round";
    const int before = view->GetPageIndex();
    QTest::mouseClick(next, Qt::LeftButton);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !view->Engine().IsTurning() && view->GetPageIndex() != before; },
                                testenv::kEventLimitMs));

    // The pointer on a button that stayed brings the header back.
    QTest::mouseMove(view, QPoint(page.left + 20, page.bottom - 20));
    view->OnShapePoll();
    ASSERT_EQ(frame.m_nRegionForm, 0);
    QTest::mouseMove(next, QPoint(next->width() / 2, next->height() / 2));
    view->OnShapePoll();
    EXPECT_EQ(frame.m_nRegionForm, 1);
}

// The Options panel's settings come before any album is opened: the frame runs the dialog from
// the start, not only once the album view exists.
TEST(AlbumViewFactoryTest, SettingsDialogOpensBeforeAnyAlbumWasShown) {
    CZELDoc document;
    CSilentSink sink;
    zel::CMainFrame frame(nullptr, MakeAlbumViewFactory(document, sink));
    for (const int mode : {1, 2}) {
        int shownMode = -1;
        QTimer::singleShot(0, &frame, [&shownMode] {
            for (QWidget* window : QApplication::topLevelWidgets())
                if (auto* dialog = dynamic_cast<CAlbumSettingsDlg*>(window); dialog && dialog->isVisible()) {
                    shownMode = dialog->m_nMode;
                    dialog->reject();
                }
        });
        platform::SendUserMessage(&frame, UM_ALBUM_SETTINGS, static_cast<WPARAM>(mode), 0);
        EXPECT_EQ(shownMode, mode);
    }
    EXPECT_EQ(frame.m_pAlbumView, nullptr) << "no album view was made for it";
}

// Editing the organizer's cover page hides the dialog while the image editor runs; that step
// aside must not end the dialog, or what the user chose in it is lost.
TEST(AlbumViewFactoryTest, SettingsDialogOutlivesItsCoverPageEdit) {
    const std::string folder = testenv::MakeTempFolder("program");
    zel::AlbumSettingsDialogData data;
    data.mode = 2;
    data.coverPageFile = folder + "/qiv_cvpg.x9k";
    data.flipSpeed = 0;
    data.title = "Mnemora Setting";
    bool stillShownAfterEdit = false;
    std::string shownTitle;
    QTimer::singleShot(0, [&] {
        for (QWidget* window : QApplication::topLevelWidgets())
            if (auto* dialog = dynamic_cast<CAlbumSettingsDlg*>(window); dialog && dialog->isVisible()) {
                shownTitle = dialog->windowTitle().toStdString();  // filled from the record
                for (QPushButton* button : dialog->findChildren<QPushButton*>())
                    if (button->text() == "&Edit Cover Page of Mnemora")
                        button->click();
                // Back from the edit, the dialog goes on until the user ends it.
                QTimer::singleShot(0, dialog, [&stillShownAfterEdit, dialog] {
                    stillShownAfterEdit = dialog->isVisible();
                    dialog->accept();
                });
            }
    });
    EXPECT_TRUE(RunAlbumSettingsDialog(nullptr, data));
    EXPECT_EQ(shownTitle, "Mnemora Setting");
    EXPECT_TRUE(stillShownAfterEdit);
}

}  // namespace
