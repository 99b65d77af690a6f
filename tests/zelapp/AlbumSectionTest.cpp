// The album section of the main frame: its view and backdrop come from the frame's factory.
#include "albumview/AlbumBackdropWnd.h"
#include "albumview/AlbumSettingsDlg.h"
#include "albumview/DrawObj.h"
#include "albumview/ZELDoc.h"
#include "albumview/ZELView.h"
#include "core/files/MessageSink.h"
#include "tests/albumview/PageFixtures.h"
#include "tests/common/LaptopScreen.h"
#include "tests/common/TestEnvironment.h"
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
// book stays within the screen's available area.
TEST(AlbumViewFactoryTest, SizeButtonKeepsTheBookWithinALaptopsScreen) {
    if (!testenv::OnLaptopScreen()) return;
    const std::string folder = testenv::MakeTempFolder("album");
    ASSERT_TRUE(pagefixture::WriteSolidJpeg(folder + "/one.jpg", 100, 80, Qt::red));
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
    EXPECT_TRUE(area.contains(frame.geometry())) << "opened within the screen";
    const int before = frame.height();
    view->OnCommand(ID_SIZE);
    EXPECT_GT(frame.height(), before) << "the book grew";
    EXPECT_TRUE(area.contains(frame.geometry()))
        << frame.x() << "," << frame.y() << " " << frame.width() << "x" << frame.height();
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
