#pragma once
// The album view's album and pictures as the main frame and the skin archive hold them.

#include "albumview/AlbumPageSource.h"
#include "albumview/PageTurnEngine.h"

namespace zel {
class CMainFrame;
}

class CMainFramePageSource : public IAlbumPageSource {
public:
    explicit CMainFramePageSource(zel::CMainFrame& frame) : m_frame(frame) {}

    int PageCount() const override;
    std::string PagePath(int index) const override;
    int StartPage() const override;
    std::string CoverPageFile(int which) override;
    std::string InsideTheme() const override;
    PackedDib LoadInsidePageImage() override;
    COLORREF InsideThemeColor() const override;
    PackedDib LoadHeaderImage() override;
    bool HeaderHasCaption() const override;
    const PackedDib* FrameSkin() const override;
    int SkinLeft() const override;

private:
    zel::CMainFrame& m_frame;
};

// The page-turn files the main frame's working settings choose: effect and speed pick the flip
// file.
PageTurnFilesSource MainFrameTurnFiles(zel::CMainFrame& frame);
