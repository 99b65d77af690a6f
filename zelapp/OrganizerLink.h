/*
 * Implements IOrganizerHost and IPagePreviewHost on one object that keeps only references to the
 * application object and the main frame, so both references must outlive it. Each answer reads or
 * changes their state at call time. None is cached.
 */
#pragma once
// What the organizer asks of ZELapp, answered by the application object and the main frame.

#include "albumview/PagePreviewHost.h"
#include "organizer/OrganizerHost.h"
#include "zelapp/ZELApp.h"

namespace zel {

class CMainFrame;

class COrganizerLink : public IOrganizerHost, public IPagePreviewHost {
public:
    COrganizerLink(CZELApp& app, CMainFrame& frame) : m_app(app), m_frame(frame) {}

    std::string OrganizerFolder() const override;
    std::string ProtectorFolder() const override;
    std::string MusicFolder() const override;
    bool IsFirstRun() const override;
    bool IsLoggedIn() const override;
    CSkinArchive* Skin() override;
    void SetFolderGuard(bool on) override;
    void RenewFolderGuards() override;
    void DeleteSkinTemp() override;
    // Both interfaces are served by this same object, so no second host is made.
    IPagePreviewHost* PagePreviewHost() override { return this; }

    QWidget* FrameWindow() override;
    void SetPageList(const std::vector<std::string>& pages) override;
    std::vector<std::string> PageList() const override;
    void SetStartPage(int page) override;
    void LoadWorkingSettings() override;
    std::string WorkingInsideTheme() const override;
    std::string OrganizerInsideTheme() const override;
    std::string OrganizerMusicPath() const override;
    COLORREF OrganizerPageColor() const override;
    const PackedDib* FrameSkin() const override;
    int RegionForm() const override;
    void UpdateFrameRegion(int form, RECT& rect) override;
    CBookStage* BookStage() override;
    bool ShowAlbumView() override;
    bool EditPhoto(const std::string& photo) override;
    bool EditAlbumPage(const std::string& photo) override;
    void MinimizeProgram() override;
    void CloseProgram() override;

    void ShowOpenAlbumFirst(QWidget* owner) override;
    void ShowOpenAlbumOrFolderFirst(QWidget* owner) override;
    void ShowViewingTip(QWidget* owner) override;
    void ShowStartingNotice(QWidget* owner) override;
    void CheckUpdateReminder(QWidget* owner) override;

    // The cover panel.
    std::string UserCoverPageFile() const override;
    std::string OrganizerCoverTheme() const override;
    void SetOrganizerCoverTheme(const std::string& theme) override;
    std::string DefaultCoverTheme() const override;
    bool ReadSkinEntry(const std::string& entry, std::string& bytes) override;
    PageTurnFiles OrganizerTurnFiles() override;

private:
    // Held by reference and not owned; the link stores no state of its own.
    CZELApp& m_app;
    CMainFrame& m_frame;
};

// The organizer view of the frame, with the link it lives on; for CZELApp's view factory.
QWidget* MakeOrganizerView(CZELApp& app, CMainFrame& frame);

}  // namespace zel
