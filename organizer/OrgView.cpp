#include "organizer/OrgView.h"

#include "albumview/BookStage.h"

#include "albumview/AlbumWindowRules.h"
#include "albumview/DrawObj.h"
#include "albumview/PagePreviewDlg.h"
#include "core/files/FileUtils.h"
#include "core/files/RegistryHelpers.h"
#include "core/files/ResString.h"
#include "core/files/SharedRegistryKey.h"
#include "core/formats/MediaTypes.h"
#include "core/formats/SkinArchive.h"
#include "core/ui/ImageButton.h"
#include "core/ui/LatestOnWorker.h"
#include "core/ui/QtRect.h"
#include "core/ui/SkinWords.h"
#include "core/ui/ToolbarTips.h"
#include "core/ui/ZelMessageBox.h"
#include "organizer/DescriptionWnd.h"
#include "organizer/DirTree.h"
#include "organizer/FileItem.h"
#include "organizer/FileList.h"
#include "organizer/FolderContents.h"
#include "organizer/OrgButtons.h"
#include "organizer/OrgLayout.h"
#include "organizer/OrgMusic.h"
#include "organizer/OrgMenuStrings.h"
#include "organizer/OrgViewStrings.h"
#include "platform/CaseFold.h"
#include "platform/MessageBoxFlags.h"
#include "platform/Paths.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMenu>
#include <QScreen>
#include <QTimer>

namespace {

// The hand-over poll's own period: an unpainted window's organizer is made before its first poll.
constexpr int kBuildUnpaintedMs = 2000;
// The design width the first splitter place is taken from when the view has no size yet.
constexpr int kDesignClientWidth = 800;
// A command's label may run this far past its disc on each side: the commands stand 92 pixels
// apart, so a longer word of a language file keeps its size and still leaves a gap.
constexpr int kLabelSpill = 18;

int ScreenWidth() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry().width() : 1024;
}

}  // namespace

COrgView::COrgView(IOrganizerHost& host, QWidget* frame) : QWidget(frame), m_host(host) {
    zel::RegisterOrgViewStrings();
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
    OnInitialUpdate();
}

void COrgView::OnInitialUpdate() {
    const int width = frameGeometry().width() >= 640 ? this->width() : kDesignClientWidth;
    m_nSplitterPos = InitialSplitterPos(width);
    // The cover is read on a worker while the buttons are made. Neither needs text: the fonts
    // are still being loaded on a worker of their own (FontPreload) until the list asks for
    // them, after the cover is on the screen.
    if (IPagePreviewHost* coverHost = m_host.PagePreviewHost()) {
        m_pagePreview = new CPagePreviewDlg(*this, *coverHost);
        m_pagePreview->StartLoadingCover();
    }
    CreateOrgButtons(
        ReadOrgButtonPictures(m_host.Skin(), platform::ProgramFolder() + "zl_para.ini"));
    ShowCover();
    RelayoutControls();
    if (!m_pagePreview) {
        BuildOrganizer();
        return;
    }
    // A window that is never painted (started on a desktop not shown) still gets its
    // organizer, so that the hand-over poll runs.
    QTimer::singleShot(kBuildUnpaintedMs, this, [this] { BuildOrganizer(); });
}

void COrgView::ShowCover() {
    if (!m_pagePreview)
        return;
    // Placed, shown and raised over the buttons.
    m_pagePreview->LoadCover();
    // Without a cover there is nothing to click: the organizer starts at once.
    if (!m_pagePreview->HasCover()) {
        delete m_pagePreview;
        m_pagePreview = nullptr;
    }
}

void COrgView::CreateOrgButtons(std::vector<OrgButtonPictures> pictures) {
    for (const OrgButtonPictures& picture : pictures) {
        const OrgButtonEntry& entry = picture.entry;
        auto* button = new CImageButton(this);
        button->SetUseImageList(entry.transparent);
        button->LoadImages(&picture.normal, nullptr, &picture.hover, nullptr);
        button->setGeometry(QRect(entry.place, button->PictureSize()));
        button->SetWord(SkinButtonWord(entry.id), SkinWordLook::DiscLabel, kLabelSpill);
        button->setVisible(entry.slot >= 6);
        if (const std::string tip = ToolbarTip(entry.id, entry.tip); !tip.empty())
            button->SetTooltipText(tip, true);
        const int command = entry.id;
        connect(button, &QAbstractButton::clicked, this, [this, button, command] {
            button->ResetState();
            OnCommand(command);
        });
        m_buttons[static_cast<size_t>(entry.slot)] = button;
        m_buttonFilePlaces[static_cast<size_t>(entry.slot)] = entry.place;
    }
}

void COrgView::RelayoutControls() {
    const int W = width(), H = height();
    for (int slot : {6, 14, 7, 5, 0, 1, 2, 3, 4, 10, 11, 13, 12}) {
        if (CImageButton* button = m_buttons[static_cast<size_t>(slot)])
            button->PlacePicture(OrgButtonPlace(slot, W, m_nSplitterPos, m_buttonFilePlaces[static_cast<size_t>(slot)]));
    }
    OnSplitterMoved(m_nSplitterPos);
    if (CImageButton* size = m_buttons[14])
        size->SetTooltipText(LoadResString(SizeToggleEnlarges(ScreenWidth(), W) ? 57719 : 57718), true);
    (void)H;
}

void COrgView::OnSplitterMoved(int x) {
    const int W = width(), H = height();
    m_nSplitterPos = ClampSplitterPos(x, W, FolderAlbumLabelWidth());
    for (int slot : {8, 9})
        if (CImageButton* button = m_buttons[static_cast<size_t>(slot)])
            button->PlacePicture(OrgButtonPlace(slot, W, m_nSplitterPos, m_buttonFilePlaces[static_cast<size_t>(slot)]));
    if (!m_built)
        return;
    const OrgControlRects rects = ComputeOrgControls(W, H, m_nSplitterPos);
    m_splitter->setGeometry(ToQRect(rects.splitterBar));
    m_tree->setGeometry(ToQRect(rects.tree));
    m_list->setGeometry(ToQRect(rects.list));
    // The preview objects follow their boxes.
    const RECT list = ListRect();
    const PreviewBoxes boxes = ComputePreviewBoxes(m_nPreviewMode, m_nSplitterPos, list.bottom, list.right);
    const int photoDx = boxes.photo.left - m_rcPhotoBox.left, photoDy = boxes.photo.top - m_rcPhotoBox.top;
    const int pageDx = boxes.page.left - m_rcPageBox.left, pageDy = boxes.page.top - m_rcPageBox.top;
    auto shift = [](std::unique_ptr<CDrawObj>& object, int dx, int dy) {
        if (!object)
            return;
        object->m_position.left += dx;
        object->m_position.right += dx;
        object->m_position.top += dy;
        object->m_position.bottom += dy;
    };
    shift(m_pPhotoObj, photoDx, photoDy);
    shift(m_pPageFileObj, pageDx, pageDy);
    shift(m_pPageBackObj, pageDx, pageDy);
    m_rcPhotoBox = boxes.photo;
    m_rcPageBox = boxes.page;
    const RECT tree = TreeRect();
    m_description->setGeometry(ToQRect(DescriptionPanelRect(m_nSplitterPos, list.bottom, list.right, tree.bottom)));
    update();
}

RECT COrgView::ListRect() const {
    const QRect g = m_list->geometry();
    return RECT{g.left(), g.top(), g.left() + g.width(), g.top() + g.height()};
}

RECT COrgView::TreeRect() const {
    const QRect g = m_tree->geometry();
    return RECT{g.left(), g.top(), g.left() + g.width(), g.top() + g.height()};
}

void COrgView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    RelayoutControls();
    // The cover panel lies over the page area, which follows the view's size.
    if (m_pagePreview && !m_pagePreview->isHidden())
        platform::PostUserMessage(m_pagePreview, UM_RELAYOUT);
}

void COrgView::OnRelayout() {
    OnSplitterMoved(m_nSplitterPos);
    if (m_pagePreview && !m_pagePreview->isHidden())
        platform::PostUserMessage(m_pagePreview, UM_RELAYOUT);
    if (m_list)
        platform::PostUserMessage(m_list, UM_FILL_THUMBNAILS);
    RelayoutControls();
}

void COrgView::SetCommandHandler(int command, CommandHandler handler) {
    m_commands[command] = std::move(handler);
}

void COrgView::SetMessageHandler(unsigned message, MessageHandler handler) {
    m_messages[message] = std::move(handler);
}

void COrgView::OnCommand(int command) {
    BuildOrganizer();
    if (auto handler = m_commands.find(command); handler != m_commands.end() && handler->second) {
        handler->second();
        return;
    }
    switch (command) {
    case kCmdAlbumView: OnAlbumView(); break;
    case kCmdMinimize: m_host.MinimizeProgram(); break;
    case kCmdExit: OnExit(); break;
    case kCmdNewFolder: m_tree->OnCommand(CDirTree::kAddNewFolder); break;
    case kCmdDeleteFolder: m_tree->OnCommand(CDirTree::kDelete); break;
    case kCmdItemUp: m_list->MoveSelection(-1); break;
    case kCmdItemDown: m_list->MoveSelection(1); break;
    case kCmdViewMenu: OnViewMenu(); break;
    case kCmdRefresh: OnRefresh(); break;
    case kCmdToggleSize: OnToggleSize(); break;
    case kCmdFileIcons:
    case kCmdFileIcons + 1:
    case kCmdFileIcons + 2:
    case kCmdFileIcons + 3:
        if (m_buttons[12])
            m_buttons[12]->ResetState();
        m_list->ChangeViewMode(command - kCmdFileIcons);
        if (command == kCmdFileIcons)
            m_list->viewport()->update();
        break;
    case kCmdNormalPreview:
    case kCmdNormalPreview + 1:
    case kCmdNormalPreview + 2:
        SetPreviewMode(command - kCmdNormalPreview);
        break;
    default: break;
    }
}

void COrgView::OnViewMenu() {
    QMenu menu(this);
    const char* modes[] = {"File Icons", "Small Thumbnails", "Medium Thumbnails", "Large Thumbnails"};
    for (int i = 0; i < 4; ++i) {
        QAction* action = menu.addAction(zel::OrgMenuText(modes[i]), this, [this, i] { OnCommand(kCmdFileIcons + i); });
        action->setCheckable(true);
        action->setChecked(m_list->ViewMode() == i);
        if (i > 0 && m_list->RowCount() == 0)
            action->setEnabled(false);
    }
    menu.addSeparator();
    const char* previews[] = {"Normal Preview", "Photo Preview", "Album Page Preview"};
    for (int i = 0; i < 3; ++i) {
        QAction* action = menu.addAction(zel::OrgMenuText(previews[i]), this, [this, i] { OnCommand(kCmdNormalPreview + i); });
        action->setCheckable(true);
        action->setChecked(m_nPreviewMode == i);
    }
    menu.exec(QCursor::pos());
}

void COrgView::BuildPageList() {
    std::vector<std::string> pages;
    if (CFolderContents* contents = m_list->Contents()) {
        for (int i = 0; i < contents->GetCount(); ++i) {
            const CFileItem* item = contents->GetAt(i);
            if (!item || item->IsFolder() != 0)
                continue;
            if (item->GetCategory() != kCategoryOrganizerPhotos && item->GetCategory() != kCategoryProtectorPhotos)
                continue;
            if (IsVideoFile(item->GetPath(), FALSE))
                continue;
            pages.push_back(item->GetPath());
        }
    }
    m_host.SetPageList(pages);
}

std::string COrgView::GetSelectedPhoto() const {
    const std::vector<int> rows = m_list->SelectedRows();
    if (rows.size() != 1)
        return {};
    const CFileItem* item = m_list->ItemAt(rows.front());
    if (!item || item->IsFolder() != 0)
        return {};
    if (item->GetCategory() != kCategoryOrganizerPhotos && item->GetCategory() != kCategoryProtectorPhotos)
        return {};
    if (IsVideoFile(item->GetPath(), FALSE))
        return {};
    return item->GetPath();
}

void COrgView::OnAlbumView() {
    const bool hasAlbumRows = m_list->RowCount() > 0 && m_list->ItemAt(0) &&
                              m_list->ItemAt(0)->GetCategory() != kCategoryMusic;
    if (!hasAlbumRows) {
        m_host.ShowOpenAlbumFirst(this);
        return;
    }
    BuildPageList();
    const std::vector<std::string> pages = m_host.PageList();
    if (pages.empty()) {
        m_host.ShowOpenAlbumFirst(this);
        return;
    }
    m_host.ShowViewingTip(this);
    int start = -999;
    std::string wanted;
    const std::vector<int> rows = m_list->SelectedRows();
    if (rows.size() == 1) {
        const CFileItem* item = m_list->ItemAt(rows.front());
        if (item && item->IsFolder() == 0)
            wanted = item->GetPath();
    } else if (rows.size() > 1) {
        wanted = m_szPreviewPhoto;
    }
    if (!wanted.empty()) {
        const std::string folded = platform::FoldCase(wanted);
        for (size_t i = 0; i < pages.size(); ++i)
            if (platform::FoldCase(pages[i]) == folded) {
                start = static_cast<int>(i);
                break;
            }
    }
    m_host.SetStartPage(start);
    // The album's order is what the book shows: it must be on disk before the switch.
    m_list->SaveOrder(true);
    StopMusic();
    m_host.ShowAlbumView();
}

void COrgView::OnRefresh() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_list->SaveOrder(true);
    RenewFolderGuards();
    m_tree->RefreshAll();
    if (!m_lastOpened.empty())
        OnOpenFolder(m_lastOpened, m_lastOpenedCategory);
    OnRefreshPreview();
    QApplication::restoreOverrideCursor();
}

bool COrgView::IsInsideLockedProtector(const std::string& path) const {
    if (m_host.IsLoggedIn()) return false;
    const std::string protector = platform::FoldCase(m_host.ProtectorFolder());
    const std::string folded = platform::FoldCase(path);
    return folded == protector || folded.rfind(protector + "/", 0) == 0;
}

void COrgView::OnOpenFolder(const std::string& path, int category) {
    // Nothing inside the locked Photo Protector is listed, so nothing is written there either:
    // not even the order of a folder that was open when the logout locked it.
    const bool lockedProtector =
        IsInsideLockedProtector(path) || (category == kCategoryProtectorPhotos && !m_host.IsLoggedIn());
    if (!m_lastOpened.empty() && IsInsideLockedProtector(m_lastOpened))
        m_list->ForgetFolder();
    m_list->FillFolder(path, category, !lockedProtector);
    BuildPageList();
    m_host.LoadWorkingSettings();
    InvalidateFolderCaption();
    m_lastOpened = path;
    m_lastOpenedCategory = category;
    WatchShownFolders();
    // The list read the folder now, the tree when it last looked: a folder another program made
    // or took away there meanwhile shows in the tree as in the list, once the tree's choice of the
    // folder has settled. Only a difference sends the tree to the disk.
    if (!lockedProtector)
        QMetaObject::invokeMethod(
            this,
            [this, path] {
                if (m_lastOpened == path && !m_tree->ShowsFolders(path, ListedFolders()))
                    m_tree->FollowFolder(path);
            },
            Qt::QueuedConnection);
}

std::vector<std::string> COrgView::ListedFolders() const {
    std::vector<std::string> folders;
    for (int row = 0; row < m_list->RowCount(); ++row)
        if (const CFileItem* item = m_list->Model()->ItemAt(row); item && item->IsFolder())
            folders.push_back(item->GetPath());
    return folders;
}

void COrgView::OnGotoFolder(const std::string& path) {
    m_tree->GotoFolder(path);
    InvalidateFolderCaption();
}

void COrgView::InvalidateFolderCaption() {
    update(QRect(m_nSplitterPos, 86, 330, 20));
}

void COrgView::OnToggleSize() {
    const QSize next = NextAlbumClientSize(ScreenWidth(), width());
    const bool grows = next.width() > width() || next.height() > height();
    const QPoint topLeft = mapToGlobal(QPoint(0, 0));
    RECT rect{topLeft.x(), topLeft.y(), topLeft.x() + next.width(), topLeft.y() + next.height()};
    const auto resize = [&] { m_host.UpdateFrameRegion(1, rect); };
    // The stage keeps a grown organizer within the area the compositor leaves free.
    if (CBookStage* stage = m_host.BookStage())
        stage->Resize(grows, resize);
    else
        resize();
    if (CImageButton* size = m_buttons[14])
        size->SetTooltipText(LoadResString(SizeToggleEnlarges(ScreenWidth(), next.width()) ? 57719 : 57718), true);
}

bool COrgView::PagePreviewShown() const {
    return m_pagePreview && m_pagePreview->isVisible();
}

void COrgView::OnExit() {
    if (PagePreviewShown() && m_pagePreview->IsTurnRunning()) {
        // The cover's page turn ends first; the exit is asked again shortly after.
        m_pagePreview->RequestStop();
        QTimer::singleShot(10, this, [this] { OnCommand(kCmdExit); });
        return;
    }
    m_host.CloseProgram();
}

void COrgView::OnEditDescription() {
    // The description dialog takes this message over once it is part of the organizer; until
    // then a double-click only says what it needs.
    if (GetSelectedPhoto().empty())
        zel::ZelMessageBox(this, LoadResString(57721), LoadResString(57810), MB_OK | MB_ICONEXCLAMATION);
}

bool COrgView::event(QEvent* event) {
    if (event->type() == platform::CUserMessageEvent::EventType()) {
        auto* message = static_cast<platform::CUserMessageEvent*>(event);
        message->SetResult(OnUserMessage(message->Message(), message->WParam(), message->LParam()));
        return true;
    }
    return QWidget::event(event);
}

LRESULT COrgView::OnUserMessage(unsigned message, WPARAM wParam, LPARAM lParam) {
    // The frame lays its view out before the first paint: that reaches the cover and buttons.
    if (message != UM_RELAYOUT)
        BuildOrganizer();
    if (auto handler = m_messages.find(message); handler != m_messages.end() && handler->second)
        return handler->second(wParam, lParam);
    switch (message) {
    case WM_COMMAND: OnCommand(static_cast<int>(wParam)); break;
    case UM_REFRESH_PREVIEW: OnRefreshPreview(); break;
    case UM_OPEN_FOLDER:
        if (lParam)
            OnOpenFolder(reinterpret_cast<const char*>(lParam), static_cast<int>(wParam));
        break;
    case UM_REFRESH_TREE:
        m_tree->RefreshAll();
        InvalidateFolderCaption();
        break;
    case UM_GOTO_FOLDER:
        // The message is posted: its path is a copy made for it, which the view takes.
        if (lParam) {
            const std::unique_ptr<std::string> path(reinterpret_cast<std::string*>(lParam));
            OnGotoFolder(*path);
        }
        break;
    case UM_SPLITTER_MOVED: OnSplitterMoved(static_cast<int>(static_cast<intptr_t>(wParam))); break;
    case UM_ORG_STARTUP: ShowStartupNotices(); break;
    case UM_RELOAD_PAGE:
        m_pInsideStrip = QImage();
        update();
        break;
    case UM_RESTART_MUSIC: OnRestartMusic(); break;
    case UM_TREE_CHANGED: m_list->SyncWithDisk(); break;
    case UM_REFRESH_TREE_ONLY: m_tree->RefreshAll(); break;
    case UM_RELAYOUT: OnRelayout(); break;
    case UM_EDIT_DESCRIPTION: OnEditDescription(); break;
    case UM_RECHECK_FILES:
        OnRecheckFiles();
        // Renaming a folder above the Folder-Album tells the watch nothing: it looks here too.
        if (m_folderWatch) m_folderWatch->Check();
        break;
    default: break;
    }
    return 0;
}
