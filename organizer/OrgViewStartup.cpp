// The organizer's start-up after the cover was opened, the recheck of the files on show, its
// background music and what it keeps when it closes.

#include "organizer/OrgView.h"

#include "albumview/PagePreviewDlg.h"

#include "albumview/DrawObj.h"
#include "core/files/FileUtils.h"
#include "core/files/SharedRegistryKey.h"
#include "core/image/PageFileCompanions.h"
#include "core/ui/ImageButton.h"
#include "organizer/FileList.h"
#include "organizer/FolderContents.h"
#include "organizer/OrgMusic.h"
#include "platform/MusicPlayer.h"
#include "platform/Registry.h"

#include <QTimer>

#include <sys/stat.h>

namespace {
constexpr int kStartingNoticeDelayMs = 500;
}

COrgView::~COrgView() {
    SaveState();
}

void COrgView::ShowStartupNotices() {
    if (m_startupDone)
        return;
    m_startupDone = true;
    for (int slot = 0; slot <= 5; ++slot)
        if (CImageButton* button = m_buttons[static_cast<size_t>(slot)])
            button->show();
    repaint();
    if (m_host.IsFirstRun())
        QTimer::singleShot(kStartingNoticeDelayMs, this, [this] { m_host.ShowStartingNotice(this); });
    StartMusic(m_host.OrganizerMusicPath());
    m_rcDrag = ClientOnScreen();
    m_host.CheckUpdateReminder(this);
}

void COrgView::OnRecheckFiles() {
    const int count = m_list->RowCount();
    const int top = m_list->TopRow();
    const int end = std::min(count, top + m_list->RowsPerPage() + 1);
    const int selected = m_list->FirstSelectedRow();
    for (int row = top; row < end; ++row) {
        if (m_list->UpdateRowColumns(row, false) && row == selected) {
            platform::PostUserMessage(this, UM_REFRESH_PREVIEW);
            return;
        }
    }
    if (!m_pPageBackObj || m_szPreviewPhoto.empty() || FileAttrKind(m_szPreviewPhoto) != 0)
        return;
    std::string pagePath;
    if (!CompanionPagePath(m_szPreviewPhoto, pagePath))
        return;
    struct stat status {};
    if (stat(pagePath.c_str(), &status) != 0) {
        if (m_pPageFileObj)
            platform::PostUserMessage(this, UM_REFRESH_PREVIEW);
        return;
    }
    if (status.st_mtime != m_PageFileTime || status.st_size != m_nPageFileSize)
        platform::PostUserMessage(this, UM_REFRESH_PREVIEW);
}

bool COrgView::StartMusic(const std::string& path) {
    if (path.empty() || FileAttrKind(path) != 0)
        return false;
    StopMusic();
    platform::MusicPlayer& player = platform::MusicPlayer::Shared();
    if (!player.Play(path))
        return false;
    m_pMusic = std::make_unique<Music>();
    m_pMusic->file = path;
    return true;
}

void COrgView::StopMusic() {
    if (!m_pMusic)
        return;
    // The player is shared with the album view: only the organizer's own music is stopped.
    platform::MusicPlayer& player = platform::MusicPlayer::Shared();
    if (player.CurrentFile() == m_pMusic->file)
        player.Stop();
    m_pMusic.reset();
}

void COrgView::OnRestartMusic() {
    StopMusic();
    StartMusic(m_host.OrganizerMusicPath());
}

void COrgView::SaveState() {
    if (m_stateSaved)
        return;
    m_stateSaved = true;
    StopMusic();
    if (m_pollTimer)
        m_pollTimer->stop();
    if (m_recheckTimer)
        m_recheckTimer->stop();
    if (m_list) {
        // The shared key may not exist yet on a fresh system: the modes make it.
        platform::Registry& registry = platform::Registry::User();
        registry.WriteValue(kSharedKeyRoot, kSharedKeyPath, "dsp",
                            platform::RegValue::Dword(static_cast<uint32_t>(m_list->ViewMode())),
                            platform::KeyDisposition::CreateWithParents);
        registry.WriteValue(kSharedKeyRoot, kSharedKeyPath, "dsprv",
                            platform::RegValue::Dword(static_cast<uint32_t>(m_nPreviewMode)),
                            platform::KeyDisposition::CreateWithParents);
    }
    m_host.SetFolderGuard(false);
    if (m_list)
        m_list->SaveOrder(false);
}
