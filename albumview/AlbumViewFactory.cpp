#include "albumview/AlbumViewFactory.h"

#include "albumview/MainFramePageSource.h"
#include "albumview/ZELView.h"
#include "core/MainFrame.h"

zel::ViewFactory MakeAlbumViewFactory(CZELDoc& document, IMessageSink& sink) {
    return [&document, &sink](zel::CMainFrame& frame) -> QWidget* {
        return new CZELView(document, std::make_unique<CMainFramePageSource>(frame), sink, &frame);
    };
}
