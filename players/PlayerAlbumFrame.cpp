#include "players/PlayerAlbumFrame.h"

#include "core/files/FileUtils.h"
#include "core/files/ResString.h"
#include "core/image/PictureConversion.h"
#include "players/PlayerFrame.h"
#include "players/PlayerFrameSkin.h"

namespace player {
namespace {

constexpr int kFirstTipId = 57814;  // "Autoplay"; the slots' tooltips follow in slot order
constexpr int kMinimizeSlot = 8, kExitSlot = 9, kLastTipSlot = 9;

}  // namespace

void CPlayerAlbumFrame::SwitchToOrganizer() { m_frame.close(); }

void CPlayerAlbumFrame::OpenAlbumSettings() { m_frame.RunSettingsDialog(); }

int CPlayerAlbumFrame::AutoplaySeconds() const { return m_frame.GetInterval(); }

std::string CPlayerAlbumFrame::MusicPath() const { return m_frame.GetMusicPath(); }

bool CPlayerAlbumFrame::BackdropMode() const { return m_frame.GetBackdropMode() != 0; }

COLORREF CPlayerAlbumFrame::BackdropColor() const { return m_frame.GetBackdropColor(); }

void CPlayerAlbumFrame::ShowBackdrop(bool show, COLORREF color) { m_frame.ShowBackdrop(show, color); }

CBookStage* CPlayerAlbumFrame::BookStage() { return &m_frame.BookStage(); }

int CPlayerAlbumFrame::RegionForm() const { return m_frame.RegionForm(); }

void CPlayerAlbumFrame::UpdateFrameRegion(int form, RECT& screenRect) {
    m_frame.UpdateFrameRegion(form, screenRect);
}

AlbumWindowStyle CPlayerAlbumFrame::WindowStyle() const {
    AlbumWindowStyle style;
    style.autoplayAtStart = true;
    // A player's window comes back whole when it was moved partly off the screen, and the
    // Size button centres it.
    style.wholeWindowOnScreen = true;
    style.centreAfterSizeToggle = true;
    style.releaseRestoresPageCursor = true;
    if (m_frame.Kind() == PlayerKind::Zelcab) {
        style.toolbar = ToolbarStyle::Player;
        style.hoverBand = HoverBand(PlayerKind::Zelcab);
    } else {
        style.toolbar = ToolbarStyle::CompactPlayer;
        style.hoverBand = HoverBand(PlayerKind::Pocketreel);
        style.moveBand = 30;
        style.topResizeZones = false;
        style.backdropHidesMinimize = false;
        style.backwardTurnPressedCursor = true;
    }
    return style;
}

std::string CPlayerAlbumFrame::ButtonTip(int slot, const std::string&) const {
    if (slot < 0 || slot > kLastTipSlot)
        return {};  // the Size button's tooltip comes with the layout
    // ZELCab names every button only in an album that brings its own texts; without them only
    // Minimize and Exit, whose pictures alone say less.
    const bool allTips = m_frame.Kind() == PlayerKind::Pocketreel || m_frame.HasAlbumLanguage() ||
                         FileAttrKind(m_frame.ExtractFolder() + "zelcab.lang") == 0;
    if (!allTips && slot != kMinimizeSlot && slot != kExitSlot)
        return {};
    return LoadResString(static_cast<uint32_t>(kFirstTipId + slot));
}

QSize CPlayerAlbumFrame::SizeToggleTarget(int screenWidth, int clientWidth) const {
    if (m_frame.Kind() == PlayerKind::Zelcab)
        return IAlbumFrame::SizeToggleTarget(screenWidth, clientWidth);
    // Pocketreel grows to its largest and, from a limit, goes back to its first size.
    if (m_frame.IsAtLimit()) {
        const RECT start = PocketreelStartRect(m_frame.GetPhotoWidth());
        return QSize(start.Width(), start.Height());
    }
    return QSize(1008, 702);
}

bool CPlayerAlbumFrame::SizeToggleEnlarges(int screenWidth, int clientWidth) const {
    if (m_frame.Kind() == PlayerKind::Zelcab)
        return IAlbumFrame::SizeToggleEnlarges(screenWidth, clientWidth);
    return !m_frame.IsAtLimit();
}

PageTurnFiles CPlayerAlbumFrame::TurnFiles(TurnDirection direction) {
    PageTurnFiles files;
    m_frame.GetFlipSoundPath(files.sound);
    files.flipIni = m_frame.GetFlipIniPath(m_frame.GetFlipEffect(), m_frame.GetFlipSpeed(),
                                           static_cast<int>(direction));
    return files;
}

PackedDib CPlayerAlbumFrame::LoadSkinPicture(const std::string& entry) {
    // The layout asks for "bkimage\<name>.bmp"; the album keeps ZELCab's pictures in "bkimage"
    // and Pocketreel's in "pocketreel". The toolbar has already made sure the name is plain.
    const std::string name = entry.substr(entry.find_last_of('\\') + 1);
    const std::string folder = m_frame.Kind() == PlayerKind::Zelcab ? "bkimage/" : "pocketreel/";
    CSilentSink quiet;
    return LoadBmpFile(m_frame.ExtractFolder() + folder + name, quiet);
}

}  // namespace player
