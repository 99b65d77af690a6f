/*
 * Adapts the main frame's state to the album page source interface the album view reads. Page
 * count and paths come from the frame's page list, themes and the inside colour come from its
 * working settings, and the header and cover pictures come from the running app's skin archive.
 * Every call reads the frame live through the stored reference, so the source sees later changes
 * and must not outlive the frame. MainFrameTurnFiles builds a callable that, for each turn, asks
 * the frame for its flip sound and flip file.
 */
#include "zelapp/MainFramePageSource.h"

#include "albumview/AlbumPageFiles.h"
#include "zelapp/MainFrame.h"
#include "zelapp/ZELApp.h"

int CMainFramePageSource::PageCount() const { return static_cast<int>(m_frame.m_PageList.size()); }

std::string CMainFramePageSource::PagePath(int index) const {
    // A negative index, or one at the count or beyond, gives an empty path instead of touching the
    // list; with an empty list even index 0 gives empty.
    if (index < 0 || index >= PageCount())
        return {};
    return m_frame.m_PageList[index].toStdString();
}

int CMainFramePageSource::StartPage() const { return m_frame.m_nStartPage; }

std::string CMainFramePageSource::CoverPageFile(int which) {
    zel::CZELApp* app = zel::TheApp();
    // Without a running app the extractor stays empty; when set, it captures the app pointer and
    // is only usable while that app lives.
    SkinExtractor extract;
    if (app)
        extract = [app](std::string_view entry) { return app->ExtractSkinImage(std::string(entry)); };
    // The first page's path feeds the resolution, and it is empty when the album has no pages.
    return ResolveCoverPageFile(which, PagePath(0), m_frame.m_WorkingSettings.coverTheme, extract);
}

std::string CMainFramePageSource::InsideTheme() const { return m_frame.m_WorkingSettings.insideTheme; }

PackedDib CMainFramePageSource::LoadInsidePageImage() { return m_frame.LoadInsidePageImage(); }

COLORREF CMainFramePageSource::InsideThemeColor() const { return m_frame.GetInsideThemeColor(); }

PackedDib CMainFramePageSource::LoadHeaderImage() {
    zel::CZELApp* app = zel::TheApp();
    return app ? app->LoadSkinDib("bkimage\\bkhead2_l.bmp") : PackedDib();
}

bool CMainFramePageSource::HeaderHasCaption() const { return true; }

const PackedDib* CMainFramePageSource::FrameSkin() const {
    // A null skin bitmap is reported as nullptr; otherwise the pointer aims into the frame and is
    // valid only as long as the frame keeps that member.
    return m_frame.m_pSkinDib.IsNull() ? nullptr : &m_frame.m_pSkinDib;
}

int CMainFramePageSource::SkinLeft() const { return m_frame.m_nSkinLeft; }

PageTurnFilesSource MainFrameTurnFiles(zel::CMainFrame& frame) {
    // The frame is captured by reference, so the returned source must not outlive it.
    return [&frame](TurnDirection direction) {
        PageTurnFiles files;
        // The sound is asked for with a fixed 0 whatever the direction; only the flip file depends
        // on the direction, which is passed as its integer value.
        frame.GetFlipSoundPath(files.sound, 0);
        files.flipIni = zel::GetFlipIniPath(frame.GetFlipEffect(), frame.GetFlipSpeed(),
                                            static_cast<int>(direction));
        return files;
    };
}

