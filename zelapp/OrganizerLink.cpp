/*
 * Answers the organizer's host interface by reading and writing the CZELApp and CMainFrame the
 * link holds by reference. Most methods forward to one member or method of either object. A few do
 * more: they convert the frame's QStringList page list to and from std::string vectors, load an
 * album's folder settings, or show a notice dialog modally. MakeOrganizerView builds the view so
 * that the link is constructed before the view and destroyed after it. It then attaches the
 * organizer's actions before it hands the widget back.
 */
#include "zelapp/OrganizerLink.h"

#include "core/formats/AlbumSettings.h"
#include "core/formats/ThemeTables.h"
#include "organizer/OrgView.h"
#include "zelapp/FolderNoticeDlg.h"
#include "zelapp/MainFrame.h"
#include "zelapp/NoticeDecisions.h"
#include "zelapp/OrganizerActions.h"
#include "zelapp/UpdateReminderDlg.h"
#include "zelapp/ViewingTipDlg.h"
#include "platform/Paths.h"

#include <ctime>

namespace zel {
namespace {

// Holds the link ahead of the view, so the view still reaches it while it closes.
struct CLinkHolder {
    // Builds the link from the same app and frame that the view later receives.
    explicit CLinkHolder(CZELApp& app, CMainFrame& frame) : m_link(app, frame) {}
    COrganizerLink m_link;
};

// The view owns its link: both go with the frame's pane.
class COwnedOrgView : private CLinkHolder, public COrgView {
public:
    // Base classes are built in the order they are declared, so CLinkHolder and its m_link are
    // complete before COrgView's constructor takes m_link. On destruction the order reverses, so
    // COrgView is destroyed while m_link still exists; swapping the two bases would hand COrgView
    // an unbuilt link.
    COwnedOrgView(CZELApp& app, CMainFrame& frame) : CLinkHolder(app, frame), COrgView(m_link, &frame) {}
};

}  // namespace

std::string COrganizerLink::OrganizerFolder() const { return m_app.m_szOrganizerDir; }
std::string COrganizerLink::ProtectorFolder() const { return m_app.m_szProtectorDir; }
std::string COrganizerLink::MusicFolder() const { return m_app.m_szMusicDir; }
// The app keeps these flags as integers; any nonzero value counts as true.
bool COrganizerLink::IsFirstRun() const { return m_app.m_bFirstRun != 0; }
bool COrganizerLink::IsLoggedIn() const { return m_app.m_Account.m_bLoggedIn != 0; }
// Gives null while the archive is not open, so callers such as ReadSkinEntry must test the
// pointer.
CSkinArchive* COrganizerLink::Skin() { return m_app.m_SkinArchive.IsOpen() ? &m_app.m_SkinArchive : nullptr; }
void COrganizerLink::SetFolderGuard(bool on) { m_app.SetFolderGuard(on); }
void COrganizerLink::RenewFolderGuards() { m_app.RenewFolderGuards(); }
void COrganizerLink::DeleteSkinTemp() { m_app.DeleteSkinTemp(); }

QWidget* COrganizerLink::FrameWindow() { return &m_frame; }

// Replaces the frame's whole list; an empty vector leaves the list empty.
void COrganizerLink::SetPageList(const std::vector<std::string>& pages) {
    m_frame.m_PageList.clear();
    for (const std::string& page : pages)
        m_frame.m_PageList.append(QString::fromStdString(page));
}

std::vector<std::string> COrganizerLink::PageList() const {
    std::vector<std::string> pages;
    for (const QString& page : m_frame.m_PageList)
        pages.push_back(page.toStdString());
    return pages;
}

void COrganizerLink::SetStartPage(int page) { m_frame.m_nStartPage = page; }

// Starts from the defaults, so with no pages the working settings stay equal to the defaults.
// Otherwise the album folder is the first page's path cut at its last '/': "/x/Trip/p01.jpg" gives
// "/x/Trip". A path with no '/' makes find_last_of return npos, so the whole path is kept.
void COrganizerLink::LoadWorkingSettings() {
    m_frame.m_WorkingSettings = m_frame.m_DefaultSettings;
    if (m_frame.m_PageList.isEmpty())
        return;
    std::string folder = m_frame.m_PageList.front().toStdString();
    folder = folder.substr(0, folder.find_last_of('/'));
    m_frame.m_WorkingSettings = LoadAlbumFolderSettings(folder, m_frame.m_DefaultSettings);
}

std::string COrganizerLink::WorkingInsideTheme() const { return m_frame.m_WorkingSettings.insideTheme; }
std::string COrganizerLink::OrganizerInsideTheme() const { return m_frame.m_OrgSettings.insideTheme; }
// No music name gives an empty path without calling MakeMusicPath.
std::string COrganizerLink::OrganizerMusicPath() const {
    if (m_frame.m_OrgSettings.music.empty())
        return {};
    return MakeMusicPath(m_frame.m_OrgSettings.music);
}
// The page colour comes from the organizer's inside theme, not from the working album's theme.
COLORREF COrganizerLink::OrganizerPageColor() const { return GetThemeColor(m_frame.m_OrgSettings.insideTheme); }
const PackedDib* COrganizerLink::FrameSkin() const { return &m_frame.m_pSkinDib; }
int COrganizerLink::RegionForm() const { return m_frame.m_nRegionForm; }
void COrganizerLink::UpdateFrameRegion(int form, RECT& rect) { m_frame.UpdateFrameRegion(form, rect); }
CBookStage* COrganizerLink::BookStage() { return &m_frame.BookStage(); }
// True only when SwitchSection returns exactly 1; EditPhoto and EditAlbumPage below use the same
// test on their own results.
bool COrganizerLink::ShowAlbumView() { return m_frame.SwitchSection(1) == 1; }
bool COrganizerLink::EditPhoto(const std::string& photo) { return m_frame.EditPhoto(photo) == 1; }
// Uses the working settings' inside theme, which LoadWorkingSettings takes from the current
// album's folder.
bool COrganizerLink::EditAlbumPage(const std::string& photo) {
    return m_frame.EditAlbumPage(photo, m_frame.m_WorkingSettings.insideTheme) == 1;
}
void COrganizerLink::MinimizeProgram() { m_frame.showMinimized(); }
void COrganizerLink::CloseProgram() { m_frame.close(); }

void COrganizerLink::ShowOpenAlbumFirst(QWidget* owner) {
    COpenAlbumFirstDlg notice(owner);
    notice.exec();
}

void COrganizerLink::ShowOpenAlbumOrFolderFirst(QWidget* owner) {
    COpenAlbumOrFolderFirstDlg notice(owner);
    notice.exec();
}

// Shows nothing once the tip is switched off; otherwise the dialog runs modally.
void COrganizerLink::ShowViewingTip(QWidget* owner) {
    if (IsViewingTipSwitchedOff())
        return;
    CViewingTipDlg tip(owner);
    tip.exec();
}

// The notice is placed by StartingNoticePosition relative to the frame's current position before
// it runs modally.
void COrganizerLink::ShowStartingNotice(QWidget* owner) {
    // Never over folders of those names that were the user's, or samples that never came.
    if (!StartingNoticeIsTrue(m_app.m_SampleFolders))
        return;
    CStartingNoticeDlg notice(owner);
    notice.move(StartingNoticePosition(m_frame.pos()));
    notice.exec();
}

// Passes the current time in seconds. The callback shows the reminder modally and reports whether
// the user accepted it; CheckUpdateReminder decides whether to call it.
void COrganizerLink::CheckUpdateReminder(QWidget* owner) {
    zel::CheckUpdateReminder(static_cast<int64_t>(std::time(nullptr)), [owner] {
        CUpdateReminderDlg reminder(owner);
        return reminder.exec() == QDialog::Accepted;
    });
}

// A fixed file name in the program folder, not in the album folder.
std::string COrganizerLink::UserCoverPageFile() const {
    return platform::ProgramFolder() + "qiv_cvpg.x9k";
}
std::string COrganizerLink::OrganizerCoverTheme() const { return m_frame.m_OrgSettings.coverTheme; }
void COrganizerLink::SetOrganizerCoverTheme(const std::string& theme) { m_frame.m_OrgSettings.coverTheme = theme; }
std::string COrganizerLink::DefaultCoverTheme() const { return m_frame.m_DefaultSettings.coverTheme; }
bool COrganizerLink::ReadSkinEntry(const std::string& entry, std::string& bytes) {
    CSkinArchive* skin = Skin();
    // As stored: the cover panel writes the cover's words on the picture it decodes.
    return skin && skin->ReadStoredEntry(entry, bytes);
}

// The sound path is filled by the frame with argument 1. The flip settings file is chosen from the
// organizer's effect and speed, always turning forward.
PageTurnFiles COrganizerLink::OrganizerTurnFiles() {
    // The organizer's own settings choose the cover's turn and its sound.
    PageTurnFiles files;
    m_frame.GetFlipSoundPath(files.sound, 1);
    files.flipIni = GetFlipIniPath(m_frame.m_OrgSettings.flipEffect, m_frame.m_OrgSettings.flipSpeed,
                                   static_cast<int>(TurnDirection::Forward));
    return files;
}

// The returned widget carries its own link; the actions are attached before the caller receives
// it.
QWidget* MakeOrganizerView(CZELApp& app, CMainFrame& frame) {
    auto* view = new COwnedOrgView(app, frame);
    AttachOrganizerActions(app, frame, *view);
    return view;
}

}  // namespace zel
