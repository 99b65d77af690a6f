#pragma once
// The main frame as the album view's window: leaving the album for the organizer, the working
// album settings, the frame's outline and backdrop, the page-turn files and the image editor.

#include "albumview/AlbumFrame.h"
#include "albumview/FolderRows.h"

namespace zel {
class CMainFrame;
}

class CMainFrameAlbum : public IAlbumFrame {
public:
    explicit CMainFrameAlbum(zel::CMainFrame& frame) : m_frame(frame) {}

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
    PageTurnFiles TurnFiles(TurnDirection direction) override;
    bool EditInImageEditor(const std::string& pageFile, const std::string& photo,
                           const std::string& background) override;
    std::string CoverBackground(bool back) override;
    std::string PageBackground() override;
    PackedDib LoadSkinPicture(const std::string& entry) override;

private:
    zel::CMainFrame& m_frame;
};

// Fills the frame's page list with the photos of `folder` in its Index order and shows them as
// an album from the front cover; 0 when the folder holds no photo.
int OpenFolderAsAlbum(zel::CMainFrame& frame, const std::string& folder);
// The first album (depth first, by name) below `root` that holds photos; empty when none does.
std::string FirstAlbumBelow(const std::string& root);
// Runs the image editor on an album page (the photo may be empty, as for a cover page) over
// the background, waiting with the frame hidden; true when the page file changed.
bool EditPageInImageEditor(zel::CMainFrame& frame, const std::string& pageFile,
                           const std::string& photo, const std::string& background);
// The items of an album folder in its Index order with the organizer's column texts.
std::vector<FolderRow> FolderRowsOf(const std::string& folder, int category);
// What the dialogs' browsable file lists read folders through.
FileListSource MakeFileListSource();
