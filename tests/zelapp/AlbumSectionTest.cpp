// The album section of the main frame: its view and backdrop come from the frame's factory.
#include "albumview/AlbumBackdropWnd.h"
#include "albumview/DrawObj.h"
#include "albumview/ZELDoc.h"
#include "albumview/ZELView.h"
#include "core/files/MessageSink.h"
#include "tests/albumview/PageFixtures.h"
#include "tests/common/TestEnvironment.h"
#include "zelapp/AlbumViewFactory.h"
#include "zelapp/MainFrame.h"

#include <QPointer>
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

}  // namespace
