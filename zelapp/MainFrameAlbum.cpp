#include "zelapp/MainFrameAlbum.h"

#include "albumview/AlbumBackdropWnd.h"
#include "core/files/FileUtils.h"
#include "core/formats/EditorHandOver.h"
#include "organizer/FolderContents.h"

#include <algorithm>
#include "zelapp/MainFrame.h"
#include "zelapp/MainFramePageSource.h"
#include "zelapp/ZELApp.h"

void CMainFrameAlbum::SwitchToOrganizer() { m_frame.SwitchSection(0); }

void CMainFrameAlbum::OpenAlbumSettings() {
    platform::SendUserMessage(&m_frame, UM_ALBUM_SETTINGS, 0, 0);
}

int CMainFrameAlbum::AutoplaySeconds() const { return m_frame.m_WorkingSettings.autoplaySeconds; }

std::string CMainFrameAlbum::MusicPath() const { return m_frame.GetMusicPath(); }

bool CMainFrameAlbum::BackdropMode() const { return m_frame.GetBackdropMode() != 0; }

COLORREF CMainFrameAlbum::BackdropColor() const { return m_frame.GetBackdropColor(); }

void CMainFrameAlbum::ShowBackdrop(bool show, COLORREF color) {
    auto* backdrop = dynamic_cast<CAlbumBackdropWnd*>(m_frame.m_pBackdrop);
    if (!backdrop)
        return;
    backdrop->ShowFullScreen(show, color);
    if (show) {
        // The album stays above its backdrop and keeps the keyboard.
        m_frame.raise();
        m_frame.activateWindow();
    }
}

int CMainFrameAlbum::RegionForm() const { return m_frame.m_nRegionForm; }

void CMainFrameAlbum::UpdateFrameRegion(int form, RECT& screenRect) {
    m_frame.UpdateFrameRegion(form, screenRect);
}

PageTurnFiles CMainFrameAlbum::TurnFiles(TurnDirection direction) {
    return MainFrameTurnFiles(m_frame)(direction);
}

bool CMainFrameAlbum::EditInImageEditor(const std::string& pageFile, const std::string& photo,
                                        const std::string& background) {
    FilesAndPos record;
    record.pagePath = pageFile;
    record.photoPath = photo;
    record.backgroundPath = background;
    record.photoRect = FilesAndPos::kPagePhotoRect;
    const std::optional<std::string> ini = zel::WriteHandOverIni(record);
    if (!ini)
        return false;
    const std::optional<std::vector<std::string>> command = zel::PageEditorCommand(*ini);
    const int changed = command ? m_frame.RunAndWait(*command, pageFile) : 0;
    // The editor deletes the ini as it reads it; one it never read must not pile up.
    RemoveFileNormal(*ini);
    return changed != 0;
}

std::string CMainFrameAlbum::CoverBackground(bool back) {
    zel::CZELApp* app = zel::TheApp();
    if (!app)
        return {};
    return app->ExtractSkinImage(std::string(back ? "backpg\\" : "coverpg\\") +
                                 m_frame.m_WorkingSettings.coverTheme + ".jpg");
}

std::string CMainFrameAlbum::PageBackground() {
    return m_frame.MakeEditorBackground(m_frame.m_WorkingSettings.insideTheme);
}

PackedDib CMainFrameAlbum::LoadSkinPicture(const std::string& entry) {
    zel::CZELApp* app = zel::TheApp();
    return app ? app->LoadSkinDib(entry, true) : PackedDib();
}

int OpenFolderAsAlbum(zel::CMainFrame& frame, const std::string& folder) {
    CFolderContents contents;
    if (contents.Load(folder, 0) <= 0)
        return 0;
    QStringList pages;
    for (int i = 0; i < contents.GetCount(); ++i) {
        const CFileItem* item = contents.GetAt(i);
        if (item && !item->IsFolder() && FileFitsCategory(item->GetPath(), 0))
            pages.push_back(QString::fromStdString(item->GetPath()));
    }
    if (pages.isEmpty())
        return 0;
    frame.m_PageList = pages;
    frame.m_nStartPage = -999;
    return frame.SwitchSection(1);
}

std::string FirstAlbumBelow(const std::string& root) {
    CFolderContents contents;
    if (contents.Load(root, 0) < 0)
        return {};
    std::vector<std::string> folders;
    for (int i = 0; i < contents.GetCount(); ++i) {
        const CFileItem* item = contents.GetAt(i);
        if (!item)
            continue;
        if (!item->IsFolder() && FileFitsCategory(item->GetPath(), 0))
            return root;
        if (item->IsFolder())
            folders.push_back(item->GetPath());
    }
    std::sort(folders.begin(), folders.end());
    for (const std::string& folder : folders) {
        const std::string found = FirstAlbumBelow(folder);
        if (!found.empty())
            return found;
    }
    return {};
}
