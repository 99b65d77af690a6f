/*
 * Turns the file list's input into file actions: key presses, the context menu, clicks, double
 * clicks, drags out and drops in become copy, cut, paste, delete, rename, open and description
 * edits on the rows' files. The object is a child of the list and filters the events of both the
 * list and its viewport. It changes the list only through the list's public methods, and it posts
 * to the organizer view (m_context.view) whatever the view or the tree must redo. Drops and pastes
 * both go ImportMimeData → DropFiles, which judges the drop on a worker, then transfers the files
 * with rows appearing batch by batch, and ends with InsertArrivedFiles. A rename runs in a line
 * edit over the name cell; its end comes to FinishRename, which finds the item again by path
 * before RenameItem acts.
 */
#include "organizer/FileListActions.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLineEdit>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QThread>
#include <QTimer>

#include "core/files/FileUtils.h"
#include "core/files/MessageFormat.h"
#include "core/files/PathUtils.h"
#include "core/files/ReadOnlyTargets.h"
#include "core/files/ResString.h"
#include "core/formats/MediaTypes.h"
#include "core/image/PageFileCompanions.h"
#include "core/image/PhotoDescription.h"
#include "core/ui/FileProperties.h"
#include "core/ui/InputHold.h"
#include "core/ui/OpenWith.h"
#include "core/ui/WorkerRun.h"
#include "core/ui/ZelMessageBox.h"
#include "organizer/DropChoice.h"
#include "organizer/DropJudgement.h"
#include "organizer/EditDescriptionDlg.h"
#include "organizer/ExifDlg.h"
#include "organizer/FileClipboard.h"
#include "organizer/FileItem.h"
#include "organizer/FileList.h"
#include "organizer/FileTransfer.h"
#include "organizer/FolderContents.h"
#include "organizer/OrgMenuStrings.h"
#include "organizer/OrganizerStrings.h"
#include "organizer/PasteFit.h"
#include "organizer/WarningBox.h"
#include "platform/CaseFold.h"
#include "platform/DesktopOpen.h"
#include "platform/MessageBoxFlags.h"
#include "platform/Messages.h"
#include "platform/Paths.h"

namespace {

// Clicks released in this column open the description dialog (see the MouseButtonRelease case).
constexpr int kDescriptionColumn = 6;
// Command ids handed to the Open With submenu; OnContextMenu sends ids in this range to m_openWith
// instead of OnCommand, so menu ids must stay outside it.
constexpr int kFirstOpenWithId = 20000;
constexpr int kLastOpenWithId = 29999;

// True only for a non-folder item of one of the two photo categories that IsVideoFile does not
// flag; null gives false. It enables Album View, Edit and Show EXIF in the menu.
bool IsPhotoItem(const CFileItem* item) {
    return item && item->IsFolder() == 0 &&
           (item->GetCategory() == kCategoryOrganizerPhotos || item->GetCategory() == kCategoryProtectorPhotos) &&
           !IsVideoFile(item->GetPath(), FALSE);
}


}  // namespace

// Parented to the list, so it is destroyed with it; m_cut calls CompleteCut when its cut
// completes.
CFileListActions::CFileListActions(CFileList& list, Context context)
    : QObject(&list), m_list(list), m_viewport(list.viewport()), m_context(std::move(context)),
      m_cut([this](const std::vector<std::string>&) { CompleteCut(); }) {
    zel::RegisterOrganizerStrings();
    // Both are filtered: keys reach the list, while mouse presses, moves and drags reach its
    // viewport.
    m_list.installEventFilter(this);
    m_viewport->installEventFilter(this);
    // With this policy Qt sends QEvent::ContextMenu, which the filter turns into OnContextMenu.
    m_list.setContextMenuPolicy(Qt::DefaultContextMenu);
}

bool CFileListActions::IsProtectorFolder() const {
    return m_list.Category() == kCategoryProtectorPhotos;
}

void CFileListActions::PostToView(unsigned message, uintptr_t wParam, intptr_t lParam) const {
    platform::PostUserMessage(m_context.view, message, wParam, lParam);
}

void CFileListActions::PostCommand(int command) const {
    platform::PostUserMessage(m_context.view, WM_COMMAND, static_cast<WPARAM>(command));
}

// Empty when no row is selected or the row has no item; every caller returns on empty.
std::string CFileListActions::FirstSelectedPath() const {
    const int row = m_list.FirstSelectedRow();
    const CFileItem* item = row >= 0 ? m_list.ItemAt(row) : nullptr;
    return item ? item->GetPath() : std::string();
}

// Each selected item's path, followed by its companion page when the item is a file and the page
// exists as a file (kind 0, as in OpenPath). Example: two selected photos, one with a page, give
// three paths. Copy, cut, drag out and Copy to Desktop all use it, so a page travels with its
// file.
std::vector<std::string> CFileListActions::SelectedPathsWithPages() const {
    std::vector<std::string> paths;
    for (const int row : m_list.SelectedRows()) {
        const CFileItem* item = m_list.ItemAt(row);
        if (!item) continue;
        paths.push_back(item->GetPath());
        std::string page;
        if (item->IsFolder() == 0 && CompanionPagePath(item->GetPath(), page) && FileAttrKind(page) == 0)
            paths.push_back(page);
    }
    return paths;
}

// Returning true consumes an event; break hands it on to the normal handling. Escape in the rename
// edit is tested first and consumed, so the edit never sees it.
bool CFileListActions::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_renameEdit && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        FinishRename(false);
        return true;
    }
    // The viewport kept from the start: while the list is being destroyed its children still
    // send events here, and the list can no longer be asked for its viewport.
    QWidget* viewport = m_viewport;
    switch (event->type()) {
    case QEvent::KeyPress: {
        // F2 acts without a selection (OnRename then does nothing); Delete, Copy and Cut need one;
        // Paste never does.
        if (watched != &m_list) break;
        auto* key = static_cast<QKeyEvent*>(event);
        const bool selected = m_list.FirstSelectedRow() >= 0;
        const bool ctrl = key->modifiers() & Qt::ControlModifier;
        if (key->key() == Qt::Key_F2) { OnCommand(kRename); return true; }
        if (key->key() == Qt::Key_Delete && selected) { OnCommand(kDelete); return true; }
        if (ctrl && key->key() == Qt::Key_C && selected) { OnCommand(kCopy); return true; }
        if (ctrl && key->key() == Qt::Key_X && selected) { OnCommand(kCut); return true; }
        if (ctrl && key->key() == Qt::Key_V) { OnCommand(kPaste); return true; }
        break;
    }
    case QEvent::ContextMenu:
        if (watched == viewport || watched == &m_list) {
            OnContextMenu(static_cast<QContextMenuEvent*>(event)->globalPos());
            return true;
        }
        break;
    case QEvent::MouseButtonPress: {
        if (watched != viewport) break;
        auto* mouse = static_cast<QMouseEvent*>(event);
        // Only a left press arms the click and drag tests below; its point is what they measure
        // from.
        m_pressed = mouse->button() == Qt::LeftButton;
        m_pressPoint = mouse->position().toPoint();
        break;
    }
    case QEvent::MouseButtonRelease: {
        if (watched != viewport) break;
        auto* mouse = static_cast<QMouseEvent*>(event);
        // A click is a left press released less than the start-drag distance away, measured as dx
        // plus dy.
        const bool click = m_pressed && (mouse->position().toPoint() - m_pressPoint).manhattanLength() <
                                            QApplication::startDragDistance();
        m_pressed = false;
        const QModelIndex index = m_list.indexAt(mouse->position().toPoint());
        if (click && index.isValid() && index.column() == kDescriptionColumn) {
            // After the list has taken its own click (the selection).
            const int row = index.row();
            QTimer::singleShot(0, this, [this, row] { OnDescriptionClick(row); });
        }
        break;
    }
    // Only a left double click on a row opens it; the event is consumed so the view does no
    // handling of its own. The path is copied into the deferred call, so the open does not depend
    // on the row still being there.
    case QEvent::MouseButtonDblClick: {
        if (watched != viewport) break;
        auto* mouse = static_cast<QMouseEvent*>(event);
        const QModelIndex index = m_list.indexAt(mouse->position().toPoint());
        if (mouse->button() != Qt::LeftButton || !index.isValid()) break;
        if (const CFileItem* item = m_list.ItemAt(index.row())) {
            const std::string path = item->GetPath();
            QTimer::singleShot(0, this, [this, path] { OpenPath(path); });
        }
        return true;
    }
    // A drag out starts once the held left button has moved the start-drag distance, the press was
    // on a row and something is selected; m_pressed is cleared so one press gives at most one
    // drag.
    case QEvent::MouseMove: {
        if (watched != viewport || !m_pressed) break;
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (!(mouse->buttons() & Qt::LeftButton)) { m_pressed = false; break; }
        if ((mouse->position().toPoint() - m_pressPoint).manhattanLength() < QApplication::startDragDistance())
            break;
        if (!m_list.indexAt(m_pressPoint).isValid() || m_list.FirstSelectedRow() < 0) break;
        m_pressed = false;
        StartDragOut();
        return true;
    }
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        if (watched != viewport) break;
        auto* drag = static_cast<QDropEvent*>(event);
        if (drag->source() == &m_list) break;  // the list reorders its own rows
        // Drags carrying no files are refused here and consumed.
        if (!OffersFiles(drag->mimeData())) {
            drag->ignore();
            return true;
        }
        // The pointer shows what the drop will do, and the line where the rows will go.
        drag->setDropAction(ShownDropAction(*drag, m_list.Contents() ? m_list.Contents()->GetFolderPath() : ""));
        drag->accept();
        m_list.ShowDropLine(drag->position().toPoint());
        return true;
    }
    case QEvent::DragLeave:
        if (watched == viewport) m_list.HideDropLine();
        break;
    // The target row comes from the drop point before the choice. A null choice cancels; true
    // copies, false moves. The drop line is hidden either way.
    case QEvent::Drop: {
        if (watched != viewport) break;
        auto* drop = static_cast<QDropEvent*>(event);
        if (drop->source() == &m_list) break;
        const int position = m_list.DropRowAt(drop->position().toPoint());
        const std::optional<bool> copy = ChooseDropAction(
            m_list.viewport(), *drop, m_list.Contents() ? m_list.Contents()->GetFolderPath() : "");
        m_list.HideDropLine();
        if (!copy) {
            drop->ignore();
            return true;
        }
        drop->setDropAction(*copy ? Qt::CopyAction : Qt::MoveAction);
        drop->accept();
        ImportMimeData(drop->mimeData(), *copy, false, position);
        return true;
    }
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

void CFileListActions::StartDragOut() {
    const std::vector<std::string> paths = SelectedPathsWithPages();
    if (paths.empty()) return;
    // Made with the list as its source: when it lands back on the list, the source checks above
    // pass it to the list's own drag handlers, which reorder rows. exec blocks until the drag
    // ends; move is the default action.
    auto* drag = new QDrag(&m_list);
    drag->setMimeData(MakeFileMimeData(paths, false, HoldsOpenProtectorItems()));
    const Qt::DropAction done = drag->exec(Qt::CopyAction | Qt::MoveAction, Qt::MoveAction);
    // A file manager that moved them away: the rows of the files that left go.
    if (done == Qt::MoveAction && drag->target() != m_list.viewport())
        QTimer::singleShot(100, &m_list, [this] { m_list.SyncWithDisk(); });
}

// Refused paths are named in a warning, but the accepted ones still go ahead. Only for a cut that
// was pasted and that moved at least one file does the clipboard's cut get cleared.
void CFileListActions::ImportMimeData(const QMimeData* data, bool copy, bool cutPaste, int position) {
    const ClipboardFiles files = ReadFileMimeData(data);
    if (!files.paths.refused.empty()) zel::OrganizerWarning(&m_list, RefusedPathsText(files.paths));
    if (files.paths.accepted.empty()) return;
    const std::vector<std::string> arrived = DropFiles(files.paths.accepted, copy, position);
    if (cutPaste && !copy && !arrived.empty()) ClearClipboardAfterCutPaste(files.uriList);
}

// Answers the paths that arrived in the folder; empty when no folder is loaded or the judgement
// refused the drop.
std::vector<std::string> CFileListActions::DropFiles(const std::vector<std::string>& paths, bool copy,
                                                     int position) {
    std::vector<std::string> arrived;
    const int category = m_list.Category();
    CFolderContents* contents = m_list.Contents();
    if (!contents || !contents->IsLoaded()) return arrived;
    // Kept by value: the list may show another folder by the end of the transfer, and the
    // contents read here are then gone.
    const std::string destination = contents->GetFolderPath();
    // True for every non-protector category; for the protector only when a loggedIn callback is
    // set and answers true.
    const bool protectorOpen = category != kCategoryProtectorPhotos || (m_context.loggedIn && m_context.loggedIn());
    // From the drop on, the checks as well as the copy run beside the window, and a click
    // meanwhile would act on a list about to change.
    CInputHold hold;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    DropJudgement judgement;
    // The worker's result is written by reference into judgement and read only after RunOnWorker
    // returns.
    RunOnWorker([&] { judgement = JudgeDrop(destination, protectorOpen, paths, category); });
    // On refusal at most one of the folder gone, protector locked and ejp-file messages is given,
    // in that order; the unsupported and ejp-in-folders notices are posted on their own.
    if (!judgement.Takes()) {
        QApplication::restoreOverrideCursor();
        if (judgement.folderGone)
            zel::OrganizerWarning(&m_list, FillPlaceholders(LoadResString(zel::IDS_FOLDER_NO_LONGER_EXISTS), {destination}));
        else if (judgement.protectorLocked)
            zel::OrganizerWarning(&m_list, LoadResString(57722));
        else if (judgement.ejpFile)
            PostToView(UM_EJP_DROP_HINT);
        if (judgement.unsupported) PostToView(UM_UNSUPPORTED_DROP, static_cast<WPARAM>(category));
        if (judgement.ejpInFolders) PostToView(UM_EJP_DROP_HINT);
        return arrived;
    }
    // Rows show as their files arrive, each batch after the last, while the window paints.
    int next = position;
    const TransferOutcome outcome = TransferIntoFolder(
        &m_list, judgement.collected, destination, copy,
        [this, &destination, &next](const std::vector<ArrivedItem>& there) {
            const int added = m_list.InsertArrivingFiles(destination, there, next);
            if (next >= 0) next += added;
        });
    QApplication::restoreOverrideCursor();
    // Entries with an empty target did not arrive and are left out.
    for (const std::string& target : outcome.targets)
        if (!target.empty()) arrived.push_back(target);
    // Given the first position, not next: this call ends the arrival, saves the order and selects
    // the rows.
    m_list.InsertArrivedFiles(destination, arrived, position);
    m_list.setFocus();
    // The tree is refreshed only when folders were among the files moved or copied.
    if (!judgement.collectedFolders.empty()) PostToView(UM_REFRESH_TREE_ONLY);
    return arrived;
}

bool CFileListActions::CanPaste(const QMimeData* data) const {
    return CanPasteInto(data, m_list.Category());
}

// Built from the first selected row. The caller owns the menu, and each action's data holds the
// command id that OnCommand takes.
QMenu* CFileListActions::BuildContextMenu() {
    auto* menu = new QMenu(&m_list);
    const int row = m_list.FirstSelectedRow();
    const CFileItem* item = row >= 0 ? m_list.ItemAt(row) : nullptr;
    const bool selected = item != nullptr;
    const bool photo = IsPhotoItem(item);
    const bool file = item && item->IsFolder() == 0;
    const auto add = [&](const char* text, int id, bool enabled = true) {
        QAction* action = menu->addAction(zel::OrgMenuText(text));
        action->setData(id);
        action->setEnabled(enabled);
        return action;
    };
    add("Album View", kAlbumView, photo);
    add("Edit by Mnemora Image Editor", kEditPhoto, photo);
    if (file) {
        menu->addSeparator();
        add("Open", kOpen);
        // The desktop's applications for the file's type, as an "Open With" submenu.
        if (m_openWith.SetObject(item->GetPath()))
            m_openWith.QueryMenu(*menu, static_cast<int>(menu->actions().size()), kFirstOpenWithId,
                                 kLastOpenWithId);
    }
    menu->addSeparator();
    add("Refresh", kRefresh);
    menu->addSeparator();
    add("Rename", kRename, selected);
    menu->addSeparator();
    add("Cut", kCut, selected);
    add("Copy", kCopy, selected);
    add("Paste", kPaste, CanPaste(QGuiApplication::clipboard()->mimeData()));
    add("Delete", kDelete, selected);
    add("Select All", kSelectAll);
    menu->addSeparator();
    add("Copy to Desktop", kCopyToDesktop, selected);
    menu->addSeparator();
    add("Show EXIF", kShowExif, photo);
    add("Properties", kProperties, selected);
    return menu;
}

// A point outside the viewport (as from the menu key) puts the menu at the viewport's top-left
// corner.
void CFileListActions::OnContextMenu(QPoint global) {
    if (!m_list.viewport()->rect().contains(m_list.viewport()->mapFromGlobal(global)))
        global = m_list.viewport()->mapToGlobal(QPoint(0, 0));
    std::unique_ptr<QMenu> menu(BuildContextMenu());
    QAction* chosen = menu->exec(global);
    if (!chosen) return;
    // Open With entries are tested first; any other action without data does nothing.
    const int openWithId = CShellContextMenu::CommandIdOf(chosen);
    if (openWithId >= kFirstOpenWithId && openWithId <= kLastOpenWithId) {
        m_openWith.InvokeCommand(openWithId);
        return;
    }
    if (chosen->data().isValid()) OnCommand(chosen->data().toInt());
}

// Shared by the shortcuts and the menu; unknown ids are ignored.
void CFileListActions::OnCommand(int command) {
    switch (command) {
    case kCopy: OnCopy(false); break;
    case kCut: OnCopy(true); break;
    case kPaste: OnPaste(); break;
    case kDelete: OnDelete(); break;
    case kRename: OnRename(); break;
    case kSelectAll: m_list.selectAll(); break;
    case kCopyToDesktop: OnCopyToDesktop(); break;
    case kShowExif: OnShowExif(); break;
    case kProperties: OnProperties(); break;
    case kAlbumView: PostCommand(1830); break;
    case kEditPhoto: PostCommand(1832); break;
    case kRefresh: PostCommand(1843); break;
    case kOpen: OnOpen(); break;
    default: break;
    }
}

void CFileListActions::OnOpen() {
    const std::string path = FirstSelectedPath();
    if (path.empty()) return;
    OpenPath(path);
}

void CFileListActions::OpenPath(const std::string& path) {
    // Kind 1 is a folder and kind 0 a file; any other kind opens nothing.
    if (FileAttrKind(path) == 1) {
        // The tree selects the folder; the view takes the copy made for the posted message.
        PostToView(UM_GOTO_FOLDER, 0, reinterpret_cast<intptr_t>(new std::string(path)));
    } else if (FileAttrKind(path) == 0) {
        platform::OpenWithDesktop(path);
    }
}

void CFileListActions::OnCopy(bool cut) {
    const std::vector<std::string> paths = SelectedPathsWithPages();
    if (paths.empty()) return;
    // A cut is marked in the mime data itself; open protector items are flagged as well.
    QGuiApplication::clipboard()->setMimeData(MakeFileMimeData(paths, cut, HoldsOpenProtectorItems()));
    // m_cut is given the paths; when the cut completes, the constructor's callback runs
    // CompleteCut.
    if (cut) m_cut.Start(paths);
}

// True only for the protector category with a loggedIn callback that answers true.
bool CFileListActions::HoldsOpenProtectorItems() const {
    return m_list.Category() == kCategoryProtectorPhotos && m_context.loggedIn && m_context.loggedIn();
}

void CFileListActions::CompleteCut() {
    // The cut files left: their rows go, and the tree shows where they went.
    m_list.SyncWithDisk();
    PostToView(UM_REFRESH_TREE);
}

void CFileListActions::OnPaste() {
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    const ClipboardFiles files = ReadFileMimeData(data);
    // A clipboard with no paths at all is ignored. Otherwise it copies unless the clipboard marks
    // a cut, and cutPaste lets ImportMimeData clear that cut.
    if (files.paths.accepted.empty() && files.paths.refused.empty()) return;
    ImportMimeData(data, !files.cut, true);
}

// folders records whether any selected item is a folder; only then is the tree refreshed.
void CFileListActions::OnDelete() {
    std::vector<std::string> paths;
    bool folders = false;
    for (const int row : m_list.SelectedRows())
        if (const CFileItem* item = m_list.ItemAt(row)) {
            paths.push_back(item->GetPath());
            folders = folders || item->IsFolder() == 1;
        }
    if (paths.empty()) return;
    // The Photo Protector's photos are plaintext while it is open: never into the Trash.
    DeleteAlbumItems(&m_list, paths, IsProtectorFolder());
    // Rows of deleted files go by the resync, not by a removal here.
    m_list.SyncWithDisk();
    if (folders) PostToView(UM_REFRESH_TREE_ONLY);
}

void CFileListActions::OnRename() {
    const int row = m_list.FirstSelectedRow();
    const CFileItem* item = row >= 0 ? m_list.ItemAt(row) : nullptr;
    // One rename at a time; with no selection there is nothing to rename.
    if (!item || m_renameEdit) return;
    int freeChars = 0;
    const std::string current = item->GetNamePart(kNameWithoutExtension, &freeChars);
    // The edit box lies over the name, right of the row's picture.
    const QModelIndex index = m_list.Model()->index(row, 0);
    m_list.scrollTo(index);
    QRect cell = m_list.visualRect(index);
    // With a picture in the cell, the edit starts after the icon width plus 4 pixels.
    if (!m_list.Model()->data(index, Qt::DecorationRole).isNull())
        cell.setLeft(cell.left() + m_list.iconSize().width() + 4);
    m_renamePath = item->GetPath();
    m_renameEdit = new QLineEdit(m_list.viewport());
    m_renameEdit->setGeometry(cell);
    // At least 1: with no free characters, one can still be typed, and RenameItem then refuses it
    // (size 1 > 0) as too long.
    m_renameEdit->setMaxLength(std::max(freeChars, 1));
    m_renameEdit->setText(QString::fromStdString(current));
    m_renameEdit->selectAll();
    m_renameEdit->installEventFilter(this);
    // Return or a click elsewhere takes the name; Escape (in the event filter) drops it.
    connect(m_renameEdit, &QLineEdit::editingFinished, this, [this] { FinishRename(true); });
    m_renameEdit->show();
    m_renameEdit->setFocus();
}

void CFileListActions::FinishRename(bool take) {
    if (!m_renameEdit) return;
    // The pointer is cleared before the edit is hidden: hiding takes its focus and may raise
    // editingFinished again, and that call then returns at the check above. deleteLater, since
    // this may run inside the edit's own signal.
    QLineEdit* edit = std::exchange(m_renameEdit, nullptr);
    const std::string text = edit->text().toStdString();
    edit->hide();
    edit->deleteLater();
    m_list.setFocus();
    if (!take) return;
    // The rows may have changed while the user typed: the item is found again by its path.
    int row = -1;
    for (int r = 0; r < m_list.RowCount() && row < 0; ++r)
        if (const CFileItem* candidate = m_list.ItemAt(r); candidate && candidate->GetPath() == m_renamePath)
            row = r;
    CFileItem* item = row >= 0 ? m_list.ItemAt(row) : nullptr;
    if (!item) return;
    RenameItem(*item, row, text);
}

// Leading spaces are always dropped; for a folder, trailing dots and spaces too. Example: folder "
// Trip. " becomes "Trip", while file "  a " becomes "a ". The checks then run in order: empty,
// unchanged, too long, slashes, and finally the rename.
void CFileListActions::RenameItem(CFileItem& item, int row, std::string name) {
    int freeChars = 0;
    const std::string current = item.GetNamePart(kNameWithoutExtension, &freeChars);
    name.erase(0, name.find_first_not_of(' '));
    const bool folder = item.IsFolder() == 1;
    if (folder)
        while (!name.empty() && (name.back() == '.' || name.back() == ' ')) name.pop_back();
    if (name.empty()) {
        zel::ZelMessageBox(&m_list, LoadResString(zel::IDS_TYPE_A_FILENAME), LoadResString(zel::IDS_RENAME_CAPTION),
                           MB_OK | MB_ICONWARNING);
        return;
    }
    if (name == current) return;
    // Compares the name's byte count with the free characters GetNamePart reported.
    if (static_cast<int>(name.size()) > freeChars) {
        zel::OrganizerWarning(&m_list, FillPlaceholders(LoadResString(zel::IDS_NAME_TOO_LONG), {name}));
        return;
    }
    // Names with a slash are given to Rename anyway, so its own refusal text is shown.
    if (name.find('/') != std::string::npos || name.find('\\') != std::string::npos) {
        item.Rename(name, &m_list);  // refuses with its own message
        return;
    }
    bool declined = false;
    if (!item.Rename(name, &m_list, &declined)) {
        // No warning when the user declined the rename.
        if (!declined) zel::OrganizerWarning(&m_list, FillPlaceholders(LoadResString(zel::IDS_NOT_RENAMED), {item.GetPath()}));
        return;
    }
    // After the rename the model learns the new path and the row is rebuilt at once.
    m_list.Model()->PathChanged(row);
    m_list.UpdateRowColumns(row, true);
    // The album's order names its items: it is kept under the new name.
    m_list.SaveOrder(true);
    if (folder) PostToView(UM_REFRESH_TREE_ONLY);
}

void CFileListActions::OnCopyToDesktop() {
    const std::vector<std::string> paths = SelectedPathsWithPages();
    if (paths.empty()) return;
    // A copy onto the desktop folder; the transfer's outcome is not used.
    TransferIntoFolder(&m_list, paths, platform::DesktopFolder(), true);
}

void CFileListActions::OnShowExif() {
    const std::string path = FirstSelectedPath();
    if (path.empty()) return;
    CExifDlg dialog(&m_list);
    dialog.m_szPath = path;
    dialog.DoModal();
}

void CFileListActions::OnProperties() {
    const std::string path = FirstSelectedPath();
    if (path.empty()) return;
    CShellItemMenu properties;
    properties.SetObject(path);
    properties.ShowProperties(&m_list);
}

// Only photo-category files with extension .jpg, .jpeg, .x9k, .tif or .tiff, matched
// case-insensitively, take a description; anything else is ignored.
void CFileListActions::OnDescriptionClick(int row) {
    CFileItem* item = m_list.ItemAt(row);
    if (!item || item->IsFolder() != 0 ||
        !(item->GetCategory() == kCategoryOrganizerPhotos || item->GetCategory() == kCategoryProtectorPhotos))
        return;
    const std::string extension = GetFileExtension(item->GetPath());
    bool describable = false;
    for (const char* wanted : {".jpg", ".jpeg", ".x9k", ".tif", ".tiff"})
        describable = describable || platform::EqualsNoCase(extension, wanted);
    if (!describable) return;
    std::string description;
    ReadPhotoDescription(item->GetPath(), description);
    CEditDescriptionDlg dialog(item->GetPath(), description, &m_list);
    if (dialog.exec() != QDialog::Accepted) return;
    // When writing fails, the reason WhyNotWritableInPlace gives is added in parentheses, if it
    // has one.
    if (!WritePhotoDescription(item->GetPath(), dialog.Description())) {
        const std::string why = WhyNotWritableInPlace(item->GetPath());
        zel::OrganizerWarning(&m_list, FillPlaceholders(LoadResString(zel::IDS_DESCRIPTION_NOT_SAVED), {item->GetPath()}) +
                          (why.empty() ? std::string() : "\n\n(" + why + ")"));
        return;
    }
    // On success the row's texts are made again and the view is asked to refresh its preview.
    m_list.UpdateRowColumns(row, true);
    PostToView(UM_REFRESH_PREVIEW);
}
