#include "zelapp/OrganizerActions.h"

#include <QTimer>

#include <memory>

#include "core/files/MessageFormat.h"
#include "core/files/PathUtils.h"
#include "core/files/ResString.h"
#include "core/image/PhotoDescription.h"
#include "core/ui/ModalRun.h"
#include "core/ui/ZelMessageBox.h"
#include "organizer/DirTree.h"
#include "organizer/DirTreeActions.h"
#include "organizer/EditDescriptionDlg.h"
#include "organizer/FileList.h"
#include "organizer/FileListActions.h"
#include "organizer/FileTransfer.h"
#include "organizer/OrgView.h"
#include "organizer/OrganizerStrings.h"
#include "organizer/PhotoTurnJob.h"
#include "organizer/ProtectorPlainWatch.h"
#include "organizer/ShellHandOver.h"
#include "platform/MessageBoxFlags.h"
#include "platform/Messages.h"
#include "protector/ProtectorFolder.h"
#include "core/formats/MediaTypes.h"
#include "zelapp/FolderNoticeDlg.h"
#include "zelapp/MainFrame.h"
#include "zelapp/OptionsPanelDlg.h"
#include "zelapp/ZELApp.h"

namespace zel {
namespace {

void Warn(QWidget* owner, uint32_t textId, bool topmost = true) {
    ZelMessageBox(owner, LoadResString(textId), LoadResString(57810),
                  MB_OK | MB_ICONWARNING | (topmost ? MB_TOPMOST : 0));
}

// Lives as long as the view: the state its handlers share.
class COrganizerActions : public QObject {
public:
    COrganizerActions(CZELApp& app, CMainFrame& frame, COrgView& view)
        : QObject(&view), m_app(app), m_frame(frame), m_view(view),
          m_protector(app.m_Account, app.m_szProtectorDir), m_handOver(HandOver()) {}

    void Attach();

private:
    HandOverActions HandOver();
    // The selected photo that can be turned or described, or empty after the notice.
    std::string SelectedPhoto(bool jpegOnly);
    void OnRotate();
    void OnEditPhoto();
    void OnCreate();
    void OnEditDescription();
    // Plain photos put into the locked Photo Protector while the program runs.
    void WatchLockedProtector();
    void OfferToLockPlainPhotos();

    CZELApp& m_app;
    CMainFrame& m_frame;
    COrgView& m_view;
    CProtectorFolder m_protector;
    CShellHandOver m_handOver;
    std::unique_ptr<CProtectorPlainWatch> m_plainWatch;
};

HandOverActions COrganizerActions::HandOver() {
    HandOverActions actions;
    actions.loggedIn = [this] { return m_protector.IsLoggedIn(); };
    actions.organizerDir = m_app.m_szOrganizerDir;
    actions.protectorDir = m_app.m_szProtectorDir;
    actions.musicDir = m_app.m_szMusicDir;
    actions.copy = [this](const std::vector<std::string>& paths, const std::string& folder) {
        return TransferIntoFolder(&m_view, paths, folder, true).AllArrived();
    };
    actions.warn = [this](const std::string& text) {
        ZelMessageBox(&m_view, text, LoadResString(57810), MB_OK | MB_ICONWARNING | MB_TOPMOST);
    };
    actions.showWindow = [this] {
        m_frame.showNormal();
        m_frame.raise();
        m_frame.activateWindow();
    };
    actions.ejpDropHint = [this] { Warn(&m_view, 57787); };
    actions.refresh = [this] {
        m_view.Tree()->RefreshAll();
        m_view.List()->SyncWithDisk();
    };
    return actions;
}

std::string COrganizerActions::SelectedPhoto(bool jpegOnly) {
    const std::string photo = m_view.GetSelectedPhoto();
    if (photo.empty() || (jpegOnly && IsTiffPath(photo))) {
        Warn(jpegOnly ? nullptr : &m_view, 57721);
        return {};
    }
    return photo;
}

void COrganizerActions::OnRotate() {
    const std::string photo = SelectedPhoto(true);
    if (photo.empty() || !TurnPhotoOnWorker(photo, &m_view)) return;
    platform::SendUserMessage(&m_view, UM_REFRESH_PREVIEW);
    m_view.List()->UpdateRowColumns(m_view.List()->FirstSelectedRow(), true);
}

void COrganizerActions::OnEditPhoto() {
    const std::string photo = SelectedPhoto(false);
    if (photo.empty()) return;
    m_frame.EditPhoto(photo);
    // Whatever the editor did, the list and the previews look at the files again.
    platform::PostUserMessage(&m_view, UM_RECHECK_FILES);
}

void COrganizerActions::OnCreate() {
    const int category = m_view.Tree()->GetCurrentCategory();
    if (category == kCategoryProtectorPhotos && !m_protector.IsLoggedIn()) {
        Warn(&m_view, 57722, false);
        return;
    }
    if (category != kCategoryOrganizerPhotos && category != kCategoryProtectorPhotos) {
        COpenAlbumOrFolderFirstDlg notice(&m_view);
        notice.exec();
        return;
    }
    m_view.BuildPageList();
    // The outputs read the album in the order the user gave it. A folder of albums has no
    // pages, yet the backups take it; the chooser tells the other outputs to open an album.
    if (!m_frame.m_PageList.isEmpty()) m_view.List()->SaveOrder(true);
    m_frame.OnCreateChooser(m_view.GetSelectedPhoto(), m_view.Tree()->GetCurrentPath());
}

void COrganizerActions::OnEditDescription() {
    const std::string photo = SelectedPhoto(false);
    if (photo.empty()) return;
    std::string description;
    ReadPhotoDescription(photo, description);
    CEditDescriptionDlg dialog(photo, description, &m_view);
    if (dialog.exec() != QDialog::Accepted) return;
    if (!WritePhotoDescription(photo, dialog.Description())) {
        ZelMessageBox(&m_view, FillPlaceholders(LoadResString(IDS_DESCRIPTION_NOT_SAVED), {photo}),
                      LoadResString(57810), MB_OK | MB_ICONWARNING | MB_TOPMOST);
        return;
    }
    m_view.List()->UpdateRowColumns(m_view.List()->FirstSelectedRow(), true);
    platform::PostUserMessage(&m_view, UM_REFRESH_PREVIEW);
}

void COrganizerActions::Attach() {
    m_view.SetCommandHandler(kCmdRotate, [this] { OnRotate(); });
    m_view.SetCommandHandler(kCmdEditPhoto, [this] { OnEditPhoto(); });
    m_view.SetCommandHandler(kCmdCreate, [this] { OnCreate(); });
    m_view.SetCommandHandler(kCmdSearch, [this] { platform::SendUserMessage(&m_frame, UM_SEARCH); });
    m_view.SetCommandHandler(kCmdOptions, [this] {
        // The panel steps aside while the image editor works on the organizer's cover page.
        COptionsPanelDlg panel(&m_view);
        RunModalThroughHide(panel);
    });
    m_view.SetMessageHandler(UM_EDIT_DESCRIPTION, [this](WPARAM, LPARAM) -> LRESULT {
        OnEditDescription();
        return 0;
    });
    m_view.SetMessageHandler(UM_UNSUPPORTED_DROP, [this](WPARAM category, LPARAM) -> LRESULT {
        if (category <= 1) Warn(&m_view, 57785);
        else if (category == 2) Warn(&m_view, 57786);
        return 0;
    });
    m_view.SetMessageHandler(UM_EJP_DROP_HINT, [this](WPARAM, LPARAM) -> LRESULT {
        Warn(&m_view, 57787);
        return 0;
    });
    m_view.SetMessageHandler(UM_ALBUM_ROOT_CHANGED, [this](WPARAM, LPARAM previous) -> LRESULT {
        if (!previous) return 0;
        const std::string oldRoot = reinterpret_cast<const char*>(previous);
        m_view.Tree()->SetRoots({m_app.m_szOrganizerDir, m_app.m_szProtectorDir, m_app.m_szMusicDir});
        m_view.Tree()->ReplaceRootPrefix(oldRoot, m_app.AlbumRoot());
        m_view.List()->ReplacePathPrefix(oldRoot, m_app.AlbumRoot());
        m_view.List()->SetWorkingFolders(m_app.m_szOrganizerDir, m_app.m_szProtectorDir);
        m_view.Tree()->Rebuild();
        m_protector.SetFolder(m_app.m_szProtectorDir);
        if (m_plainWatch) m_plainWatch->Watch(m_app.m_szProtectorDir);
        m_handOver = CShellHandOver(HandOver());
        return 0;
    });
    m_view.SetShellPoll([this] { m_handOver.PollShellCommands(); });
    // The list and tree are made behind the cover once it is on the screen.
    m_view.WhenBuilt([this] {
        new CFileListActions(*m_view.List(),
                             {&m_view, [this] { return m_protector.IsLoggedIn(); }, m_app.m_szProtectorDir});
        new CDirTreeActions(*m_view.Tree(), {&m_view, &m_protector});
        // Lists the Protector's folders: a turn of its own, the window answering before it.
        QTimer::singleShot(0, &m_view, [this] { WatchLockedProtector(); });
    });
}

void COrganizerActions::WatchLockedProtector() {
    m_plainWatch = std::make_unique<CProtectorPlainWatch>([this] { return !m_protector.IsLoggedIn(); },
                                                          [this](const std::vector<std::string>&) { OfferToLockPlainPhotos(); });
    m_plainWatch->Watch(m_app.m_szProtectorDir);
}

void COrganizerActions::OfferToLockPlainPhotos() {
    // As the start asks about plain photos a session left, with what happened this time.
    m_protector.RecoverInterruptedSession(
        &m_view, UiString(61204, "%d file(s) were put into Photo Protector while it is locked and are not "
                                 "encrypted.\n\nLog in now so that they can be encrypted."));
    // Locked or not, the tree and the list show the folders as they are now.
    m_view.Tree()->RefreshAll();
    m_view.List()->SyncWithDisk();
}

}  // namespace

void AttachOrganizerActions(CZELApp& app, CMainFrame& frame, COrgView& view) {
    (new COrganizerActions(app, frame, view))->Attach();
}

}  // namespace zel
