#include "zelapp/AlbumViewFactory.h"

#include "albumview/AlbumBackdropWnd.h"
#include "albumview/ZELView.h"
#include "zelapp/MainFrame.h"
#include "zelapp/MainFrameAlbum.h"
#include "zelapp/MainFramePageSource.h"

zel::ViewFactory MakeAlbumViewFactory(CZELDoc& document, IMessageSink& sink) {
    return [&document, &sink](zel::CMainFrame& frame) -> QWidget* {
        // The album is the backdrop's only user, so it comes with the album's view.
        CAlbumBackdropWnd::Create(frame, frame.m_pBackdrop);
        auto* view =
            new CZELView(document, std::make_unique<CMainFramePageSource>(frame), sink, &frame);
        view->SetAlbumFrame(std::make_unique<CMainFrameAlbum>(frame));
        return view;
    };
}
