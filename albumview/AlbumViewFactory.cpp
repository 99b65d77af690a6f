#include "albumview/AlbumViewFactory.h"

#include "albumview/AlbumBackdropWnd.h"
#include "albumview/MainFramePageSource.h"
#include "albumview/ZELView.h"
#include "core/MainFrame.h"

zel::ViewFactory MakeAlbumViewFactory(CZELDoc& document, IMessageSink& sink) {
    return [&document, &sink](zel::CMainFrame& frame) -> QWidget* {
        // The album is the backdrop's only user, so it comes with the album's view.
        CAlbumBackdropWnd::Create(frame);
        return new CZELView(document, std::make_unique<CMainFramePageSource>(frame), sink, &frame);
    };
}
