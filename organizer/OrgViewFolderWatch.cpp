// The watch over the folders the organizer relies on while it is shown: the three working folders
// and the open folder. Another program may rename, move or delete any of them at any time; the
// user is told which one went, the tree and the list leave what is gone, and a working folder is
// made again, empty, once he was told.

#include "organizer/OrgView.h"

#include "core/files/FileUtils.h"
#include "core/files/LogFile.h"
#include "core/files/MessageFormat.h"
#include "core/files/ResString.h"
#include "organizer/DirTree.h"
#include "organizer/FileClipboard.h"
#include "organizer/FileList.h"
#include "organizer/OrgViewStrings.h"
#include "organizer/WarningBox.h"

#include <QThread>

#include <algorithm>
#include <filesystem>

namespace {

// A copy into the open folder shows a moment after it began, and a long one row by row: a look
// at most this often, however many files come.
constexpr int kOpenFolderLookMs = 300;
// While a dialog or a job runs, or the organizer is not on the screen, look again this much later.
constexpr int kOpenFolderRetryMs = 500;

bool IsListed(const std::vector<std::string>& list, const std::string& path) {
    return std::find(list.begin(), list.end(), path) != list.end();
}

std::string Lines(const std::vector<std::string>& paths) {
    std::string text;
    for (const std::string& path : paths) text += (text.empty() ? "" : "\n") + path;
    return text;
}

// The folder the tree goes to when `path` is gone: the nearest one above it that is there, or
// that is about to be made again.
std::string NearestFolder(std::string path, const std::vector<std::string>& remade) {
    while (!path.empty() && FileAttrKind(path) != 1 && !IsListed(remade, path)) {
        const size_t slash = path.find_last_of('/');
        if (slash == std::string::npos || slash == 0)
            return {};
        path.resize(slash);
    }
    return path;
}

// What the user is told: the working folders that went, and the open folder when it went too
// and is not one of them, with the folder the organizer shows instead.
std::string FoldersGoneText(const std::vector<std::string>& working, const std::string& open) {
    std::string text;
    if (!working.empty())
        text = FillPlaceholders(LoadResString(zel::kIdsWorkingFoldersGone), {Lines(working)});
    if (open.empty() || FileAttrKind(open) == 1 || IsListed(working, open) ||
        CPendingCut::Awaits(open))
        return text;
    return text + (text.empty() ? "" : "\n\n") +
           FillPlaceholders(LoadResString(zel::kIdsOpenFolderGone),
                            {open, NearestFolder(open, working)});
}

}  // namespace

std::vector<std::string> COrgView::WorkingFolders() const {
    return {m_host.OrganizerFolder(), m_host.MusicFolder(), m_host.ProtectorFolder()};
}

void COrgView::StartFolderWatch() {
    m_folderWatch = std::make_unique<CFolderWatch>(
        [this](const std::vector<std::string>& gone) { OnFoldersGone(gone); },
        // Told while the organizer is on the screen, not over the album view.
        [this] { return isVisible(); });
    m_openFolderChanges = std::make_unique<CFolderChanges>([this] { OnOpenFolderChanged(); }, kOpenFolderLookMs,
                                                           CFolderChanges::Burst::kLookAfterFirst);
    WatchShownFolders();
}

void COrgView::WatchShownFolders() {
    if (!m_folderWatch)
        return;
    m_openFolderChanges->WatchOnly(m_lastOpened.empty() ? std::vector<std::string>{}
                                                         : std::vector<std::string>{m_lastOpened});
    std::vector<std::string> folders = WorkingFolders();
    const std::string albumRoot =
        std::filesystem::path(m_host.OrganizerFolder()).parent_path().string();
    if (!m_lastOpened.empty())
        folders.push_back(m_lastOpened);
    m_folderWatch->Watch(folders, albumRoot);
}

void COrgView::OnOpenFolderChanged() {
    // Inside a dialog's or a job's own loop the organizer changes the folder itself and brings
    // the list up to date once it ends; the look comes after that.
    if (QThread::currentThread()->loopLevel() > 1 || !isVisible()) {
        m_openFolderChanges->LookIn(kOpenFolderRetryMs);
        return;
    }
    // The locked Photo Protector lists nothing: what comes into it is the Protector's watch's.
    if (!IsInsideLockedProtector(m_lastOpened))
        m_list->FollowDisk();
}

void COrgView::OnFoldersGone(const std::vector<std::string>& gone) {
    // A folder the user cut here goes where he pastes it: that cut brings the tree up to date.
    std::vector<std::string> told;
    for (const std::string& folder : gone)
        if (!CPendingCut::Awaits(folder))
            told.push_back(folder);
    if (told.empty())
        return;
    std::vector<std::string> working;
    for (const std::string& folder : WorkingFolders())
        if (IsListed(told, folder))
            working.push_back(folder);
    const std::string text = FoldersGoneText(working, m_lastOpened);
    // Nothing to make again: the list leaves the folder before the user reads why.
    if (working.empty())
        m_tree->RefreshAll();
    if (!text.empty())
        zel::OrganizerWarning(this, text);
    if (!working.empty())
        RemakeWorkingFolders(working);
    WatchShownFolders();
}

void COrgView::RenewFolderGuards() {
    // Inside a dialog's or a job's own loop the folders may be on the move (the Folder-Album's
    // move lets go of the guards until it is done): the next look after it ends.
    if (m_stateSaved || QThread::currentThread()->loopLevel() > 1)
        return;
    m_host.RenewFolderGuards();
}

void COrgView::RemakeWorkingFolders(const std::vector<std::string>& folders) {
    for (const std::string& folder : folders) {
        std::error_code error;
        std::filesystem::create_directories(folder, error);
        if (error)
            AppendLogLine("Can't make the working folder [%s] again: %s", folder.c_str(),
                          error.message().c_str());
    }
    // The guard files went with the folders.
    m_host.SetFolderGuard(false);
    m_host.SetFolderGuard(true);
    const std::string open = m_lastOpened;
    m_tree->RefreshAll();
    // Still the same folder (one made again, or one that stayed): its rows as they are now.
    if (m_lastOpened == open)
        m_list->SyncWithDisk();
}
