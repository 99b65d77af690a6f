// The organizer's start-up: its controls made behind the painted cover, the finish once the
// cover was opened, the recheck of the files on show, its background music and what it keeps
// when it closes.

#include "organizer/OrgView.h"

#include "albumview/PagePreviewDlg.h"

#include "albumview/DrawObj.h"
#include "core/files/FileUtils.h"
#include "core/files/RegistryHelpers.h"
#include "core/files/SharedRegistryKey.h"
#include "core/image/PageFileCompanions.h"
#include "core/ui/LatestOnWorker.h"
#include "core/ui/ImageButton.h"
#include "organizer/DescriptionWnd.h"
#include "organizer/DirTree.h"
#include "organizer/OrgLayout.h"
#include "organizer/FileList.h"
#include "organizer/FolderContents.h"
#include "organizer/OrgMusic.h"
#include "platform/MusicPlayer.h"
#include "platform/Registry.h"

#include <QHeaderView>
#include <QTimer>

#include <future>

#include <sys/stat.h>

namespace {
constexpr int kStartingNoticeDelayMs = 500;
constexpr int kDescriptionPanelId = 12345;
constexpr int kPollPeriodMs = 2000;
constexpr int kRecheckPeriodMs = 5000;
}  // namespace

COrgView::~COrgView() {
    SaveState();
}

void COrgView::BuildAfterThisPaint() {
    if (m_buildDone || m_buildAsked)
        return;
    m_buildAsked = true;
    // Queued: the paint under way reaches the screen first.
    QMetaObject::invokeMethod(this, [this] { BuildNextStep(); }, Qt::QueuedConnection);
}

void COrgView::BuildNextStep() {
    if (!RunBuildStep())
        return;
    // One step a turn: the window answers between them while the organizer is made.
    QMetaObject::invokeMethod(this, [this] { BuildNextStep(); }, Qt::QueuedConnection);
}

void COrgView::BuildOrganizer() {
    while (RunBuildStep()) {
    }
}

bool COrgView::RunBuildStep() {
    // A message a step brings about (the tree's selection opening a folder) finds the controls
    // there: the steps left run after it, in their turn.
    if (m_buildDone || m_inBuildStep)
        return false;
    m_inBuildStep = true;
    const bool more = RunBuildStep(m_buildStep++);
    m_inBuildStep = false;
    return more;
}

bool COrgView::RunBuildStep(int which) {
    switch (which) {
    case 0:
        m_built = true;
        MakeControls();
        return true;
    case 1:
        // The list's header is the first text this thread lays out in its font, which costs
        // the most the first time: a turn of its own, before the controls are shown.
        m_list->header()->sizeHint();
        return true;
    case 2:
        ShowControls();
        if (m_pagePreview)
            m_pagePreview->raise();  // the controls shown are made behind the cover
        return true;
    case 3:
        m_tree->Rebuild();
        return true;
    case 4:
        OpenAsLastLeft();
        return true;
    case 5:
        m_host.SetFolderGuard(true);
        StartFolderWatch();
        m_host.DeleteSkinTemp();
        return true;
    default:
        break;
    }
    m_buildDone = true;
    SetPreviewMode(m_nPreviewMode);
    // The Folder-Album label takes the room its words need before the New Folder button.
    m_nSplitterPos = ClampSplitterPos(m_nSplitterPos, width(), FolderAlbumLabelWidth());
    RelayoutControls();
    StartTimers();
    if (m_pagePreview)
        m_pagePreview->raise();  // still over everything until it is opened
    for (const std::function<void()>& step : std::exchange(m_whenBuilt, {}))
        step();
    // Without the cover panel there is no first page turn to wait for.
    if (!m_pagePreview)
        platform::PostUserMessage(this, UM_ORG_STARTUP);
    return false;
}

void COrgView::MakeControls() {
    auto treeIcons = std::async(std::launch::async, [skin = m_host.Skin()] { return CDirTree::ReadIcons(skin); });
    m_list = new CFileList(m_host.Skin(), this);
    m_list->SetWorkingFolders(m_host.OrganizerFolder(), m_host.ProtectorFolder());
    m_list->setGeometry(100, 100, 100, 100);
    m_tree = new CDirTree(m_host.Skin(), this);
    m_tree->SetRoots({m_host.OrganizerFolder(), m_host.ProtectorFolder(), m_host.MusicFolder()});
    m_tree->SetLoginQuery([this] { return m_host.IsLoggedIn(); });
    m_tree->setGeometry(100, 100, 100, 100);
    m_splitter = new COrgSplitterBar(this);
    m_description = new CDescriptionWnd(this);
    m_description->setProperty("controlId", kDescriptionPanelId);
    m_description->setGeometry(100, 100, 100, 100);
    m_tree->SetIcons(treeIcons.get());
    FollowListedFiles();
}

void COrgView::FollowListedFiles() {
    // Rows come and go exactly when the open folder's files do, whatever moved them: a drop, a
    // paste, a move out, a deletion, another program's change the watch saw. A folder opened
    // anew is looked at too: what another program did there while it was closed shows then.
    const auto changed = [this] {
        if (const CFolderContents* contents = m_list->Contents())
            m_tree->FolderContentsChanged(contents->GetFolderPath());
    };
    CFileListModel* rows = m_list->Model();
    connect(rows, &QAbstractItemModel::rowsInserted, this, changed);
    connect(rows, &QAbstractItemModel::rowsRemoved, this, changed);
    connect(rows, &QAbstractItemModel::modelReset, this, changed);
}

void COrgView::ShowControls() {
    // Made after the view was shown, they are shown by hand (the description by its mode).
    for (QWidget* control : std::initializer_list<QWidget*>{m_list, m_tree, m_splitter})
        control->show();
}

void COrgView::OpenAsLastLeft() {
    if (m_host.IsFirstRun()) {
        platform::PostUserMessage(this, WM_COMMAND, kCmdFileIcons + 2);
        m_tree->SelectSampleAlbum();
        return;
    }
    DWORD mode = 0;
    if (ReadRegDword(HKEY_LOCAL_MACHINE, kSharedKeyPath, "dsp", mode) && mode >= 1 && mode <= 3)
        platform::PostUserMessage(this, WM_COMMAND, kCmdFileIcons + mode);
    DWORD preview = 0;
    if (ReadRegDword(HKEY_LOCAL_MACHINE, kSharedKeyPath, "dsprv", preview) && preview <= 2)
        m_nPreviewMode = static_cast<int>(preview);
}

void COrgView::WhenBuilt(std::function<void()> step) {
    if (m_buildDone)
        step();
    else
        m_whenBuilt.push_back(std::move(step));
}

void COrgView::StartTimers() {
    m_pollTimer = new QTimer(this);
    connect(m_pollTimer, &QTimer::timeout, this, [this] {
        if (m_shellPoll)
            m_shellPoll();
    });
    m_pollTimer->start(kPollPeriodMs);
    m_recheckTimer = new QTimer(this);
    connect(m_recheckTimer, &QTimer::timeout, this,
            [this] { platform::PostUserMessage(this, UM_RECHECK_FILES); });
    m_recheckTimer->start(kRecheckPeriodMs);
}

void COrgView::ShowStartupNotices() {
    BuildOrganizer();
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
    m_host.CheckUpdateReminder(this);
}

void COrgView::OnRecheckFiles() {
    RenewFolderGuards();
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
