#pragma once
// The player's window as the album view sees it. The view is the one ZELapp shows; what differs
// in a player comes from here: the album's settings and files in the extraction folder, the
// players' toolbar row, tooltips and size rules, autoplay from the first display, and leaving
// the album, which ends the player (there is no organizer to go back to).

#include "albumview/AlbumFrame.h"

namespace player {

class CMainFrame;

class CPlayerAlbumFrame : public IAlbumFrame {
public:
    explicit CPlayerAlbumFrame(CMainFrame& frame) : m_frame(frame) {}

    void SwitchToOrganizer() override;
    void OpenAlbumSettings() override;
    int AutoplaySeconds() const override;
    std::string MusicPath() const override;
    bool BackdropMode() const override;
    COLORREF BackdropColor() const override;
    void ShowBackdrop(bool show, COLORREF color) override;
    CBookStage* BookStage() override;
    int RegionForm() const override;
    void UpdateFrameRegion(int form, RECT& screenRect) override;
    AlbumWindowStyle WindowStyle() const override;
    std::string ButtonTip(int slot, const std::string& layoutTip) const override;
    QSize SizeToggleTarget(int screenWidth, int clientWidth) const override;
    bool SizeToggleEnlarges(int screenWidth, int clientWidth) const override;
    PageTurnFiles TurnFiles(TurnDirection direction) override;
    PackedDib LoadSkinPicture(const std::string& entry) override;

private:
    CMainFrame& m_frame;
};

}  // namespace player
