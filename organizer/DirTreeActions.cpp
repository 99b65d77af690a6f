/*
 * Carries out what the user does to folders in the tree beyond browsing. The constructor routes
 * the tree's login, logout, delete and clipboard commands to this object and filters the
 * viewport's mouse and drag events. Drops and pastes go through ImportMimeData, which warns about
 * refused paths and hands the accepted ones to DropFiles for the category checks before
 * TransferIntoFolder. Deletes, finished cuts and transfers into a folder end with RefreshAll and
 * UM_TREE_CHANGED, so the tree and the list agree with the disk. Items are looked up again by path
 * rather than kept, because a refresh makes them anew.
 */
#include "organizer/DirTreeActions.h"

#include <QApplication>
#include <QClipboard>
#include <QDrag>
#include <QDropEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QScrollBar>

#include "core/files/FileUtils.h"
#include "core/files/PathUtils.h"
#include "core/files/ResString.h"
#include "core/formats/MediaTypes.h"
#include "organizer/DirTree.h"
#include "organizer/DropChoice.h"
#include "organizer/FileClipboard.h"
#include "organizer/FileItem.h"
#include "organizer/FileTransfer.h"
#include "organizer/OrganizerStrings.h"
#include "organizer/PasteFit.h"
#include "organizer/WarningBox.h"
#include "platform/Messages.h"
#include "platform/Paths.h"
#include "protector/ProtectorFolder.h"

namespace {

// Whether `path` is `folder` or lies below it.
bool IsSameOrInside(std::string path, std::string folder) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    // Trailing slashes are trimmed, but a lone "/" is kept. The "/" added to the folder stops a
    // bare prefix match: for path "/a/bc" and folder "/a/b" the test is against "/a/b/" and fails,
    // while "/a/b/c" passes.
    return path == folder || path.rfind(folder + "/", 0) == 0;
}

// True only when the two are the same folder apart from trailing slashes, so "/a/b/" and "/a/b"
// match.
bool IsSameFolder(const std::string& a, const std::string& b) {
    return IsSameOrInside(a, b) && IsSameOrInside(b, a);
}


}  // namespace

// The tree parents this object, so it goes with the tree. The cut's callback ignores the paths it
// gets, because CompleteCut rereads the whole tree from the disk.
CDirTreeActions::CDirTreeActions(CDirTree& tree, Context context)
    : QObject(&tree),
      m_tree(tree),
      m_viewport(tree.viewport()),
      m_context(context),
      m_cut([this](const std::vector<std::string>&) { CompleteCut(); }) {
    zel::RegisterOrganizerStrings();
    // These handlers take these commands from the tree: its OnCommand passes them here instead of
    // handling them itself.
    m_tree.SetCommandHandler(CDirTree::kLoginProtector, [this] { OnLogin(); });
    m_tree.SetCommandHandler(CDirTree::kLogoutProtector, [this] { OnLogout(); });
    m_tree.SetCommandHandler(CDirTree::kDelete, [this] { OnDelete(); });
    m_tree.SetCommandHandler(CDirTree::kCut, [this] { OnCopy(true); });
    m_tree.SetCommandHandler(CDirTree::kCopy, [this] { OnCopy(false); });
    m_tree.SetCommandHandler(CDirTree::kPaste, [this] { OnPaste(); });
    m_tree.SetCommandHandler(CDirTree::kCopyToDesktop, [this] { OnCopyToDesktop(); });
    // Drag events of a scroll area arrive at its viewport, so the viewport must accept drops as
    // well for the filter below to see them.
    m_tree.setAcceptDrops(true);
    m_tree.viewport()->setAcceptDrops(true);
    m_viewport->installEventFilter(this);
    // With ticks every 100 ms and kExpandDelayMs at 500, a folder rested on opens on the first
    // tick after half a second, so within about 600 ms.
    m_dragTimer.setInterval(100);
    connect(&m_dragTimer, &QTimer::timeout, this, [this] { OnDragTick(); });
}

void CDirTreeActions::PostToView(unsigned message, uintptr_t wParam) const {
    platform::PostUserMessage(m_context.view, message, wParam);
}

// No protector, or a refused login, leaves everything as it was.
void CDirTreeActions::OnLogin() {
    if (!m_context.protector || !m_context.protector->Login(m_context.view)) return;
    ShowProtectorRoot();
}

void CDirTreeActions::OnLogout() {
    if (!m_context.protector) return;
    if (m_context.protector->Logout(m_context.view)) {
        ShowProtectorRoot();
        return;
    }
    // Refused or failed: the user stays logged in (and was told), but the walk may have locked
    // some photos before it stopped. The tree and the list show the folders as they are now.
    m_tree.RefreshAll();
    PostToView(UM_TREE_CHANGED);
}

// Both callers have checked m_context.protector before calling. The refresh comes first, because
// the login state decides whether the root shows its folders, and GotoFolder must find them.
void CDirTreeActions::ShowProtectorRoot() {
    m_tree.RefreshAll();
    const std::string& folder = m_context.protector->Folder();
    // UM_OPEN_FOLDER's lParam is only promised valid for the call, so it is sent below rather than
    // posted.
    m_tree.GotoFolder(folder);
    // The root may have been the open folder already: the list shows its new state either way.
    if (m_context.view)
        platform::SendUserMessage(m_context.view, UM_OPEN_FOLDER, kCategoryProtectorPhotos,
                                  reinterpret_cast<LPARAM>(folder.c_str()));
    PostToView(UM_REFRESH_PREVIEW);
}

// Only a top-level item of the Photo Protector category counts, and only while no protector is
// logged in, including when there is no protector at all.
bool CDirTreeActions::IsLockedProtectorRoot(const QTreeWidgetItem* item) const {
    return item && !item->parent() && item->data(0, CDirTree::kCategoryRole).toInt() == kCategoryProtectorPhotos &&
           !(m_context.protector && m_context.protector->IsLoggedIn());
}

// Unlike the locked-root test, any item of the category counts here, whether root or sub-folder.
bool CDirTreeActions::IsOpenProtectorFolder(const QTreeWidgetItem* item) const {
    return item && item->data(0, CDirTree::kCategoryRole).toInt() == kCategoryProtectorPhotos && m_context.protector &&
           m_context.protector->IsLoggedIn();
}

void CDirTreeActions::OnDelete() {
    QTreeWidgetItem* item = m_tree.CurrentItem();
    if (!item || !item->parent()) return;  // the three roots stay
    const std::string folder = m_tree.GetCurrentPath();
    const int category = m_tree.GetCurrentCategory();
    if (category == kCategoryProtectorPhotos && !(m_context.protector && m_context.protector->IsLoggedIn())) {
        // A locked Photo Protector folder cannot be deleted: the user gets a warning and nothing
        // is touched.
        zel::OrganizerWarning(&m_tree, LoadResString(57722));
        return;
    }
    // Inside the open Photo Protector the folder's photos are plaintext: deleted for good.
    if (DeleteAlbumItems(&m_tree, {folder}, category == kCategoryProtectorPhotos).empty()) return;
    // Reached only when DeleteAlbumItems answered something. An empty answer, such as nothing
    // deleted, leaves the tree as it is.
    m_tree.RefreshAll();
    PostToView(UM_TREE_CHANGED);
}

void CDirTreeActions::OnCopy(bool cut) {
    QTreeWidgetItem* item = m_tree.CurrentItem();
    // A root may be copied but never cut.
    if (!item || (cut && !item->parent())) return;
    const std::string folder = m_tree.GetCurrentPath();
    // The clipboard data marks a cut, and whether the folder lies in the open Photo Protector.
    QGuiApplication::clipboard()->setMimeData(MakeFileMimeData({folder}, cut, IsOpenProtectorFolder(item)));
    // The pending cut watches the folder and calls CompleteCut through the constructor's callback
    // once the cut is done.
    if (cut) m_cut.Start({folder});
}

void CDirTreeActions::CompleteCut() {
    m_tree.RefreshAll();
    PostToView(UM_TREE_CHANGED);
}

void CDirTreeActions::OnPaste() {
    QTreeWidgetItem* item = m_tree.CurrentItem();
    if (!item) return;
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    // A paste copies unless the clipboard marks a cut. Passing cutPaste lets ImportMimeData clear
    // the clipboard after a cut has moved something.
    ImportMimeData(data, item, !ReadFileMimeData(data).cut, true);
}

void CDirTreeActions::OnCopyToDesktop() {
    if (!m_tree.CurrentItem()) return;
    // Always a copy, and roots are allowed too.
    TransferIntoFolder(&m_tree, {m_tree.GetCurrentPath()}, platform::DesktopFolder(), true);
}

void CDirTreeActions::HighlightDropTarget(QTreeWidgetItem* item) {
    const std::string path = item ? item->data(0, CDirTree::kPathRole).toString().toStdString() : std::string();
    // Pointer moves within the same folder return here, so the resting clock is not restarted.
    // That is what lets OnDragTick tell that the pointer has rested. A null item gives an empty
    // path and only clears the mark.
    if (path == m_dropTargetPath) return;
    // Found again by path: a refresh meanwhile may have made the tree's items anew.
    if (QTreeWidgetItem* previous = m_dropTargetPath.empty() ? nullptr : m_tree.ItemOfPath(m_dropTargetPath))
        previous->setBackground(0, QBrush());
    m_dropTargetPath = path;
    m_restingSince.restart();
    if (item) item->setBackground(0, m_tree.palette().brush(QPalette::Highlight).color().lighter(160));
}

void CDirTreeActions::TrackDrag(const QPoint& point) {
    m_dragPoint = point;
    // Each drag event updates the point the timer ticks work from.
    HighlightDropTarget(m_tree.itemAt(point));
    // Drag events come only when the pointer moves; resting and edge scrolling need a clock.
    if (!m_dragTimer.isActive())
        m_dragTimer.start();
}

void CDirTreeActions::EndDragTracking() {
    m_dragTimer.stop();
    HighlightDropTarget(nullptr);
}

void CDirTreeActions::OnDragTick() {
    // Near an edge the tree scrolls one step a tick toward it, and the folder now under the
    // pointer is marked.
    constexpr int kEdge = 10;
    const QRect area = m_viewport->rect();
    // Reports whether the bar moved at all. At the end of its range a step changes nothing, so the
    // tick falls through to the expand check instead of counting as a scroll.
    const auto stepToward = [](QScrollBar* bar, bool back) {
        const int before = bar->value();
        bar->triggerAction(back ? QAbstractSlider::SliderSingleStepSub
                                : QAbstractSlider::SliderSingleStepAdd);
        return bar->value() != before;
    };
    bool scrolled = false;
    if (m_dragPoint.y() < kEdge)
        scrolled = stepToward(m_tree.verticalScrollBar(), true);
    else if (m_dragPoint.y() >= area.height() - kEdge)
        scrolled = stepToward(m_tree.verticalScrollBar(), false);
    if (m_dragPoint.x() < kEdge)
        scrolled = stepToward(m_tree.horizontalScrollBar(), true) || scrolled;
    else if (m_dragPoint.x() >= area.width() - kEdge)
        scrolled = stepToward(m_tree.horizontalScrollBar(), false) || scrolled;
    if (scrolled) {
        // The content moved under a still pointer, so the mark follows the item now under it, and
        // the resting clock restarts when that item differs.
        HighlightDropTarget(m_tree.itemAt(m_dragPoint));
        return;
    }
    if (m_dropTargetPath.empty() || m_restingSince.elapsed() < kExpandDelayMs)
        return;
    QTreeWidgetItem* item = m_tree.ItemOfPath(m_dropTargetPath);
    // Only a folder with children is opened. One already open is left alone.
    if (item && item->childCount() > 0 && !item->isExpanded())
        item->setExpanded(true);
}

void CDirTreeActions::StartDragOut(const std::string& folder) {
    auto* drag = new QDrag(&m_tree);
    drag->setMimeData(MakeFileMimeData({folder}, false, IsOpenProtectorFolder(m_tree.ItemOfPath(folder))));
    // A folder leaves the album only as a move, as it does inside the tree.
    drag->exec(Qt::MoveAction, Qt::MoveAction);
    // Wherever it went, the tree and the list show the disk as it is now.
    if (FileAttrKind(folder) != 1) {
        m_tree.RefreshAll();
        PostToView(UM_TREE_CHANGED);
    }
}

void CDirTreeActions::ImportMimeData(const QMimeData* data, QTreeWidgetItem* item, bool copy,
                                     bool cutPaste) {
    const ClipboardFiles files = ReadFileMimeData(data);
    // Refused paths are reported, but the accepted ones still go ahead.
    if (!files.paths.refused.empty()) zel::OrganizerWarning(&m_tree, RefusedPathsText(files.paths));
    if (files.paths.accepted.empty()) return;
    const std::vector<std::string> arrived = DropFiles(files.paths.accepted, item, copy);
    // Only a paste of a cut clears the clipboard, and only after something arrived. Drops pass
    // cutPaste false and leave the clipboard alone.
    if (cutPaste && !copy && !arrived.empty()) ClearClipboardAfterCutPaste(files.uriList);
}

std::vector<std::string> CDirTreeActions::DropFiles(const std::vector<std::string>& paths,
                                                    QTreeWidgetItem* item, bool copy) {
    std::vector<std::string> arrived;
    if (!item || paths.empty()) return arrived;
    const std::string folder = item->data(0, CDirTree::kPathRole).toString().toStdString();
    const int category = item->data(0, CDirTree::kCategoryRole).toInt();
    // Like OnDelete, a locked Photo Protector takes nothing and shows the same warning.
    if (category == kCategoryProtectorPhotos && !(m_context.protector && m_context.protector->IsLoggedIn())) {
        zel::OrganizerWarning(&m_tree, LoadResString(57722));
        return arrived;
    }
    if (!CheckDropCategory(paths, category)) {
        // A refused Photo Protector drop that includes EJP files gets its own hint. Any other
        // refusal tells the view which category refused.
        if (category == kCategoryProtectorPhotos && ContainsEjpFiles(paths))
            PostToView(UM_EJP_DROP_HINT);
        else
            PostToView(UM_UNSUPPORTED_DROP, static_cast<uintptr_t>(category));
        return arrived;
    }
    std::vector<std::string> transfer, intoItself;
    for (const std::string& path : paths) {
        if (!FolderTakes(category, path)) continue;
        // Moving "/r/A" onto "/r/A/B" lands in intoItself. Moving "/r/A/x" onto "/r/A" is skipped,
        // but as a copy it is still transferred.
        if (IsSameOrInside(folder, path))
            intoItself.push_back(path);  // a folder cannot go into itself or below itself
        else if (copy || !IsSameFolder(GetParentFolder(path), folder))
            transfer.push_back(path);  // a move to where it already is changes nothing
    }
    ReportFailedItems(&m_tree, LoadResString(zel::IDS_FOLDER_INTO_ITSELF), intoItself);
    if (transfer.empty()) return arrived;
    // The wait cursor is restored straight after the transfer, before the refresh.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const TransferOutcome outcome = TransferIntoFolder(&m_tree, transfer, folder, copy);
    QApplication::restoreOverrideCursor();
    for (const std::string& target : outcome.targets)
        if (!target.empty()) arrived.push_back(target);
    m_tree.RefreshAll();
    PostToView(UM_TREE_CHANGED);
    return arrived;
}

namespace {

std::string FolderOfItem(const QTreeWidgetItem* item) {
    // Empty for a blank area under the pointer.
    return item ? item->data(0, CDirTree::kPathRole).toString().toStdString() : std::string();
}

}  // namespace

bool CDirTreeActions::eventFilter(QObject* watched, QEvent* event) {
    // Compared with the viewport kept from the start: while the tree is being destroyed its
    // viewport still sends events here, and the tree can no longer be asked for it.
    if (watched != m_viewport) return QObject::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        m_pressPoint = mouse->position().toPoint();
        // Only a left press on a non-root item can start a drag. The press still reaches the tree,
        // so it selects as usual.
        QTreeWidgetItem* item = m_tree.itemAt(m_pressPoint);
        // The three roots stay where they are.
        m_dragPath = mouse->button() == Qt::LeftButton && item && item->parent()
                         ? item->data(0, CDirTree::kPathRole).toString().toStdString()
                         : std::string();
        return QObject::eventFilter(watched, event);
    }
    case QEvent::MouseMove: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        // The drag waits until the pointer has moved the platform's drag distance, measured as a
        // Manhattan length, from the press.
        if (m_dragPath.empty() || !(mouse->buttons() & Qt::LeftButton) ||
            (mouse->position().toPoint() - m_pressPoint).manhattanLength() < QApplication::startDragDistance())
            return QObject::eventFilter(watched, event);
        // std::exchange clears the candidate, so one press starts at most one drag. Returning true
        // keeps the tree's own drag handling out.
        StartDragOut(std::exchange(m_dragPath, std::string()));
        return true;
    }
    case QEvent::MouseButtonRelease: {
        m_dragPath.clear();
        // A click on the locked Photo Protector opens the login, once the tree has chosen it.
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton && IsLockedProtectorRoot(m_tree.itemAt(mouse->position().toPoint())))
            QTimer::singleShot(0, this, [this] { OnLogin(); });
        return QObject::eventFilter(watched, event);
    }
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto* drag = static_cast<QDropEvent*>(event);
        // Data without files is not taken here, and returning false lets the tree deal with it.
        if (!OffersFiles(drag->mimeData())) return false;
        // The folder under the pointer is marked; the open folder stays as it is.
        TrackDrag(drag->position().toPoint());
        // The action shown is worked out for the folder under the pointer, which may be none.
        drag->setDropAction(ShownDropAction(*drag, FolderOfItem(m_tree.itemAt(drag->position().toPoint()))));
        drag->accept();
        return true;
    }
    case QEvent::DragLeave:
        EndDragTracking();
        return QObject::eventFilter(watched, event);
    case QEvent::Drop: {
        EndDragTracking();
        auto* drop = static_cast<QDropEvent*>(event);
        QTreeWidgetItem* item = m_tree.itemAt(drop->position().toPoint());
        if (!item || !OffersFiles(drop->mimeData())) return false;
        const std::optional<bool> copy = ChooseDropAction(m_tree.viewport(), *drop, FolderOfItem(item));
        // The drop menu was cancelled: the drop is consumed without being accepted, and nothing is
        // transferred.
        if (!copy) return true;
        drop->setDropAction(*copy ? Qt::CopyAction : Qt::MoveAction);
        drop->accept();
        // cutPaste is false, so a drop never clears the clipboard.
        ImportMimeData(drop->mimeData(), item, *copy, false);
        return true;
    }
    default:
        return QObject::eventFilter(watched, event);
    }
}
