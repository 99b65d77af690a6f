#pragma once
// The album view's album inside a player: the pages, the page pictures and the skin all come
// from the player's extraction folder and its settings, through the player's frame.

#include "albumview/AlbumPageSource.h"

namespace player {

class CMainFrame;

class CPlayerPageSource : public IAlbumPageSource {
public:
    explicit CPlayerPageSource(CMainFrame& frame) : m_frame(frame) {}

    int PageCount() const override;
    std::string PagePath(int index) const override;
    int StartPage() const override;
    std::string CoverPageFile(int which) override;
    std::string InsideTheme() const override;
    PackedDib LoadInsidePageImage() override;
    COLORREF InsideThemeColor() const override;
    PackedDib LoadHeaderImage() override;
    const PackedDib* FrameSkin() const override;
    int SkinLeft() const override;
    PageLayout Layout() const override;

private:
    CMainFrame& m_frame;
};

}  // namespace player
