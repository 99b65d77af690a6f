/*
 * Adapts the main frame to the album view's frame interface. Most methods forward to the frame's
 * state or to the application's skin archive. Free functions shared with the dialogs are added
 * alongside. Opening a folder as an album fills the frame's page list and switches to section 1,
 * while SwitchToOrganizer returns to section 0. Page editing writes a hand-over ini, runs the
 * editor through the frame's RunAndWait, removes the ini and reports whether the page file
 * changed. Folder listings become FolderRow records for the dialogs' file lists, and only folder
 * rows get a skin picture.
 */
#include "zelapp/MainFrameAlbum.h"

#include "albumview/AlbumBackdropWnd.h"
#include "core/files/FileUtils.h"
#include "core/formats/EditorHandOver.h"
#include "core/formats/MediaTypes.h"
#include "organizer/FolderContents.h"
#include "zelapp/MainFrame.h"
#include "zelapp/MainFramePageSource.h"
#include "zelapp/ZELApp.h"

#include <QBitmap>
#include <QPixmap>

#include <algorithm>

void CMainFrameAlbum::SwitchToOrganizer() { m_frame.SwitchSection(0); }

void CMainFrameAlbum::OpenAlbumSettings() {
    platform::SendUserMessage(&m_frame, UM_ALBUM_SETTINGS, 0, 0);
}

int CMainFrameAlbum::AutoplaySeconds() const { return m_frame.m_WorkingSettings.autoplaySeconds; }

std::string CMainFrameAlbum::MusicPath() const { return m_frame.GetMusicPath(); }

bool CMainFrameAlbum::BackdropMode() const { return m_frame.GetBackdropMode() != 0; }

COLORREF CMainFrameAlbum::BackdropColor() const { return m_frame.GetBackdropColor(); }

void CMainFrameAlbum::ShowBackdrop(bool show, COLORREF color) {
    // The frame's backdrop pointer is cast to the album backdrop window; if it holds some other
    // kind of window, the cast gives null and the stage receives null.
    m_frame.BookStage().ShowBackdrop(show, color,
                                     dynamic_cast<CAlbumBackdropWnd*>(m_frame.m_pBackdrop));
}

CBookStage* CMainFrameAlbum::BookStage() { return &m_frame.BookStage(); }

int CMainFrameAlbum::RegionForm() const { return m_frame.m_nRegionForm; }

void CMainFrameAlbum::UpdateFrameRegion(int form, RECT& screenRect) {
    m_frame.UpdateFrameRegion(form, screenRect);
}

PageTurnFiles CMainFrameAlbum::TurnFiles(TurnDirection direction) {
    // A MainFrameTurnFiles object is made over the frame on each call and invoked with the
    // direction.
    return MainFrameTurnFiles(m_frame)(direction);
}

bool CMainFrameAlbum::EditInImageEditor(const std::string& pageFile, const std::string& photo,
                                        const std::string& background) {
    return EditPageInImageEditor(m_frame, pageFile, photo, background);
}

bool EditPageInImageEditor(zel::CMainFrame& frame, const std::string& pageFile,
                           const std::string& photo, const std::string& background) {
    FilesAndPos record;
    record.pagePath = pageFile;
    record.photoPath = photo;
    record.backgroundPath = background;
    record.photoRect = FilesAndPos::kPagePhotoRect;
    // The photo rectangle is always the fixed page rectangle; when no ini can be written, no
    // editor runs and false comes back.
    const std::optional<std::string> ini = zel::WriteHandOverIni(record);
    if (!ini)
        return false;
    const std::optional<std::vector<std::string>> command = zel::PageEditorCommand(*ini);
    // RunAndWait hides the frame until the editor exits and gives 1 only when the page file's
    // stamp changed; with no editor command the result is 0, yet the ini is still removed below.
    const int changed = command ? frame.RunAndWait(*command, pageFile) : 0;
    // The editor deletes the ini as it reads it; one it never read must not pile up.
    RemoveFileNormal(*ini);
    return changed != 0;
}

std::string CMainFrameAlbum::CoverBackground(bool back) {
    zel::CZELApp* app = zel::TheApp();
    if (!app)
        return {};
    // With back true and cover theme Blue the entry asked for is backpg\\Blue.jpg; without an
    // application object an empty string comes back.
    return app->ExtractSkinImage(std::string(back ? "backpg\\" : "coverpg\\") +
                                 m_frame.m_WorkingSettings.coverTheme + ".jpg");
}

std::string CMainFrameAlbum::PageBackground() {
    return m_frame.MakeEditorBackground(m_frame.m_WorkingSettings.insideTheme);
}

PackedDib CMainFrameAlbum::LoadSkinPicture(const std::string& entry) {
    zel::CZELApp* app = zel::TheApp();
    return app ? app->LoadSkinDib(entry) : PackedDib();
}

int OpenFolderAsAlbum(zel::CMainFrame& frame, const std::string& folder) {
    CFolderContents contents;
    // A load result of zero or less returns 0, so an empty folder and a failed load look the same
    // to the caller.
    if (contents.Load(folder, 0) <= 0)
        return 0;
    QStringList pages;
    for (int i = 0; i < contents.GetCount(); ++i) {
        const CFileItem* item = contents.GetAt(i);
        // Only non-folder items fitting category 0 become pages, kept in the listing's order.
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
    // Unlike OpenFolderAsAlbum, only a negative load result gives up here; an empty listing simply
    // finds nothing.
    if (contents.Load(root, 0) < 0)
        return {};
    std::vector<std::string> folders;
    for (int i = 0; i < contents.GetCount(); ++i) {
        const CFileItem* item = contents.GetAt(i);
        if (!item)
            continue;
        // One fitting file makes root itself the answer, before any subfolder is searched.
        if (!item->IsFolder() && FileFitsCategory(item->GetPath(), 0))
            return root;
        if (item->IsFolder())
            folders.push_back(item->GetPath());
    }
    // Subfolders are searched depth first in path order: with folders a and b, where only a/x
    // holds photos, a/x is returned before b is ever listed.
    std::sort(folders.begin(), folders.end());
    for (const std::string& folder : folders) {
        const std::string found = FirstAlbumBelow(folder);
        if (!found.empty())
            return found;
    }
    return {};
}

namespace {

// The skin's picture for a folder in the dialogs' lists; null when the skin has none.
QImage FolderPicture(zel::CZELApp& app, const std::string& folder, int category) {
    QList<QImage> pictures;
    // The list starts empty, so back() is the picture AddFolderIcon stored for this folder; a
    // negative result means the skin has none.
    if (AddFolderIcon(pictures, folder, category, 0, app.m_szOrganizerDir, app.m_szProtectorDir,
                      app.m_SkinArchive) < 0)
        return {};
    return pictures.back();
}

}  // namespace

std::vector<FolderRow> FolderRowsOf(const std::string& folder, int category) {
    CFolderContents contents;
    // A negative load yields no rows; the same category is handed on to each folder's picture.
    if (contents.Load(folder, category) < 0)
        return {};
    zel::CZELApp* app = zel::TheApp();
    std::vector<FolderRow> rows;
    for (int i = 0; i < contents.GetCount(); ++i) {
        const CFileItem* item = contents.GetAt(i);
        if (!item)
            continue;
        FolderRow row;
        row.path = item->GetPath();
        // IsFolder is compared with 1, so only that value marks a folder row; folder rows get a
        // picture only when an application exists.
        row.folder = item->IsFolder() == 1;
        if (row.folder && app)
            row.picture = FolderPicture(*app, row.path, category);
        row.index = item->GetIndexText();
        row.size = item->GetSizeText();
        row.modified = item->GetModifiedText();
        row.created = item->GetCreatedText();
        row.properties = item->GetPropertiesText();
        rows.push_back(std::move(row));
    }
    return rows;
}

FileListSource MakeFileListSource() {
    FileListSource source;
    // The rows reader needs no application, so it is set even when TheApp() is null; the up
    // picture, album root and root rows then keep their defaults.
    source.rows = FolderRowsOf;
    if (zel::CZELApp* app = zel::TheApp()) {
        // The skin draws the ".." picture on pure blue, which stands for see-through.
        const QImage skin = app->m_SkinArchive.LoadSkinImage("bkimage\\list_f5.bmp");
        QPixmap up = QPixmap::fromImage(skin);
        if (!up.isNull())
            up.setMask(QBitmap::fromImage(skin.createMaskFromColor(qRgb(0, 0, 255), Qt::MaskOutColor)));
        source.upPicture = up.toImage();
        source.albumRoot = app->AlbumRoot();
        // The lambda looks the application up at each call rather than capturing it, and always
        // lists the organizer folder first.
        source.rootRows = [] {
            std::vector<FolderRow> rows;
            zel::CZELApp* app = zel::TheApp();
            if (!app)
                return rows;
            std::vector<std::string> folders{app->m_szOrganizerDir};
            // The protected photos are offered only while they lie decrypted.
            if (app->m_Account.m_bLoggedIn && !app->m_szProtectorDir.empty())
                folders.push_back(app->m_szProtectorDir);
            for (const std::string& folder : folders) {
                FolderRow row;
                row.path = folder;
                row.folder = true;
                row.picture = FolderPicture(*app, folder, kCategoryOrganizerPhotos);
                rows.push_back(std::move(row));
            }
            return rows;
        };
    }
    return source;
}
