/*
 * Shows one album folder as a sortable file list: a QTreeView over a CFileListModel whose rows
 * point at the items of a CFolderContents. FillFolder saves the previous folder's order, loads the
 * new folder, hands the items to the model and starts a short timer for its pictures. Picture
 * requests are combined into one posted UM_FILL_THUMBNAILS message, which feeds a CThumbnailQueue:
 * visible rows go first, and every row not yet made is queued once behind them. TakeResult writes
 * each result back into its row by path. Column clicks re-sort only after the user confirms, and
 * column widths are kept in a profile file between runs.
 */
#include "organizer/FileList.h"

#include "core/files/FileUtils.h"
#include "core/files/MessageFormat.h"
#include "core/files/ReadOnlyTargets.h"
#include "core/files/ResString.h"
#include "core/ui/ZelMessageBox.h"
#include "organizer/FileItem.h"
#include "organizer/FileListLook.h"
#include "organizer/FileListSort.h"
#include "organizer/FolderContents.h"
#include "organizer/HintLabel.h"
#include "organizer/OrgViewStrings.h"
#include "organizer/OrganizerStrings.h"
#include "organizer/SortHeaderCtrl.h"
#include "platform/MessageBoxFlags.h"
#include "platform/Messages.h"
#include "platform/Paths.h"
#include "platform/Profile.h"

#include <QApplication>
#include <QIcon>
#include <QMimeDatabase>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>


namespace {

// One width per column, used when the profile has none or holds a width outside 1..4000.
constexpr int kDefaultWidths[kFileListColumns] = {200, 50, 55, 120, 120, 110, 140, 120, 600};
constexpr int kImageListDelayMs = 20;

// The hint labels: place in the list, text, and whether they belong to a music folder.
struct HintPlace {
    QRect rect;
    uint32_t text;
    bool music;
};
// UpdateEmptyHints shows only the two entries whose music flag matches the folder's category.
constexpr HintPlace kHintPlaces[4] = {
    {QRect(60, 60, 340, 20), 57742, false},
    {QRect(120, 60, 280, 20), 57741, true},
    {QRect(60, 100, 340, 20), 57748, false},
    {QRect(120, 100, 280, 20), 57747, true},
};

// The dummy name "x" plus the extension lets the database match by extension alone. If the theme
// has neither the specific nor the generic icon, the style's plain file icon is used.
QIcon TypeIcon(const char* extension) {
    static const QMimeDatabase mimes;
    const QMimeType type = mimes.mimeTypeForFile(QString("x") + extension, QMimeDatabase::MatchExtension);
    QIcon icon = QIcon::fromTheme(type.iconName());
    if (icon.isNull())
        icon = QIcon::fromTheme(type.genericIconName());
    if (icon.isNull())
        icon = QApplication::style()->standardIcon(QStyle::SP_FileIcon);
    return icon;
}

// A type picture of a mode: the type's icon centred on white in the mode's picture size.
QPixmap MakeTypePicture(int mode, int typeIndex) {
    // Mode 0 uses the icon at the full picture size. Other modes centre an icon of at most 32 px
    // on white; for a 100x80 picture it lands at (34,24) with side 32.
    const QSize size = ThumbSize(mode);
    const QIcon icon = TypeIcon(kTypeImageTable[static_cast<size_t>(typeIndex)]);
    if (mode == 0)
        return icon.pixmap(size);
    QPixmap picture(size);
    picture.fill(Qt::white);
    const int side = std::min(32, std::min(size.width(), size.height()));
    QPainter painter(&picture);
    icon.paint(&painter, QRect((size.width() - side) / 2, (size.height() - side) / 2, side, side));
    return picture;
}

}  // namespace

std::string ColumnWidthsFile() {
    return platform::ProgramFolder() + "userinfo.ini";
}

// The model is installed before the custom header, and the queue reports each finished picture
// through TakeResult.
CFileList::CFileList(CSkinArchive* skin, QWidget* parent)
    : QTreeView(parent),
      m_model(new CFileListModel(this)),
      m_header(new CSortHeaderCtrl(this)),
      m_imageListTimer(new QTimer(this)) {
    zel::RegisterOrgViewStrings();
    setModel(m_model);
    setHeader(m_header);
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setContextMenuPolicy(Qt::CustomContextMenu);
    setDragEnabled(true);
    setAcceptDrops(true);
    setDropIndicatorShown(false);
    setDragDropMode(QAbstractItemView::DragDrop);
    ApplyFileListLook(*this);
    m_header->setStretchLastSection(false);
    // The view turns header clicks off while it does not sort by itself; the list sorts.
    m_header->setSectionsClickable(true);
    connect(m_header, &QHeaderView::sectionClicked, this, [this](int column) { OnColumnClick(column); });
    m_queue = std::make_unique<CThumbnailQueue>(
        [this](const RowPictureResult& result) { TakeResult(result); }, skin);
    // A fill asks for its pictures once the list has been drawn. The type pictures and sizes
    // of the mode are already set (a mode change sets them), and the fill left no picture to
    // forget: setting the mode again here would wipe the pictures made so far and make them again.
    m_imageListTimer->setSingleShot(true);
    connect(m_imageListTimer, &QTimer::timeout, this, [this] { RequestFill(); });
    // Sets the type pictures and icon size before any fill is asked for.
    SetViewMode(0);
    LoadColumnWidths();
    // The hint labels sit on the viewport, hidden until UpdateEmptyHints finds the list empty.
    for (size_t i = 0; i < m_hints.size(); ++i) {
        m_hints[i] = new CHintLabel(viewport());
        m_hints[i]->setGeometry(kHintPlaces[i].rect);
        m_hints[i]->hide();
    }
    m_DropLine = new CHintPanel(viewport());
    m_DropLine->hide();
    RequestFill();
}

CFileList::~CFileList() {
    // The queue is ended before the order is saved, because its callback captures this list.
    SaveColumnWidths();
    m_queue.reset();
    if (m_pContents)
        SaveOrder(false);
}

void CFileList::SetWorkingFolders(const std::string& organizer, const std::string& protector) {
    m_organizerFolder = organizer;
    m_protectorFolder = protector;
}

void CFileList::LoadColumnWidths() {
    const std::string file = ColumnWidthsFile();
    for (int c = 0; c < kFileListColumns; ++c) {
        int width = platform::GetPrivateProfileInt("WIDTH", std::to_string(c), kDefaultWidths[c], file);
        if (width <= 0 || width > 4000)
            width = kDefaultWidths[c];
        setColumnWidth(c, width);
    }
}

void CFileList::SaveColumnWidths() {
    const std::string file = ColumnWidthsFile();
    // ClearReadOnly runs first so that the widths can be written.
    ClearReadOnly(file);  // our own file, perhaps copied read-only from a CD; never a link
    for (int c = 0; c < kFileListColumns; ++c)
        platform::WritePrivateProfileString("WIDTH", std::to_string(c), std::to_string(columnWidth(c)),
                                            file);
}

// Rows are cleared before the contents are released, because each row points at an item the
// contents own. The order is dropped here without being saved.
void CFileList::ForgetFolder() {
    m_queue->Restart();
    m_behindQueued = false;
    m_model->SetRows({});
    m_pContents.reset();
}

bool CFileList::FillFolder(const std::string& folder, int category, bool showContents) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Sort directions start over for each folder, and m_toldTooLong is cleared below, so every
    // folder reports its own overlong names.
    m_SortDescending.fill(false);
    m_queue->Restart();
    m_behindQueued = false;
    m_model->SetRows({});
    // The previous folder's order is saved silently before its contents are replaced.
    if (m_pContents)
        SaveOrder(false);
    m_pContents = std::make_unique<CFolderContents>();
    m_toldTooLong.clear();
    m_nCategory = category;
    m_model->SetCategory(category);
    std::vector<CFileItem*> items;
    if (showContents) {
        m_pContents->Load(folder, category);
        // Each item's size came with its one status call in Load.
        for (int i = 0; i < m_pContents->GetCount(); ++i) items.push_back(m_pContents->GetAt(i));
    }
    m_model->SetRows(items);
    // Pictures are asked for only after the delay, once the list has been drawn.
    m_imageListTimer->start(kImageListDelayMs);
    QApplication::restoreOverrideCursor();
    UpdateEmptyHints();
    m_header->SetSortColumn(1, false);
    TellTooLongNames();
    return true;
}

void CFileList::ChangeViewMode(int mode) {
    if (mode == m_nViewMode)
        return;
    m_nViewMode = mode;
    // Scrolling to the top makes the new mode's first fill start at the first rows.
    scrollToTop();
    SetViewMode(mode);
    RequestFill();
}

// Pictures of the old mode have a different size, so they are forgotten. Clearing m_behindQueued
// lets the next fill queue every row again.
void CFileList::SetViewMode(int mode) {
    m_queue->Restart();
    m_behindQueued = false;
    m_model->ForgetPictures();
    m_model->SetTypePictures([mode](int typeIndex) { return MakeTypePicture(mode, typeIndex); });
    setIconSize(ThumbSize(mode));
}

// Any number of requests before the event arrives result in one fill. event() clears the flag.
void CFileList::RequestFill() {
    if (m_fillPosted)
        return;
    m_fillPosted = true;
    platform::PostUserMessage(this, UM_FILL_THUMBNAILS);
}

// The row under the viewport's top-left corner, or 0 when no row is there.
int CFileList::TopRow() const {
    const QModelIndex top = indexAt(QPoint(1, 1));
    return top.isValid() ? top.row() : 0;
}

int CFileList::RowsPerPage() const {
    // Worked example: a 400 px viewport with 24 px rows gives 16 rows. An empty list gives 0.
    const int height = m_model->RowCount() > 0 ? rowHeight(m_model->index(TopRow(), 0)) : 0;
    return height > 0 ? std::max(1, viewport()->height() / height) : 0;
}

RowPictureJob CFileList::JobFor(int row) const {
    RowPictureJob job;
    const CFileItem* item = m_model->ItemAt(row);
    job.path = item->GetPath();
    job.category = m_nCategory;
    job.mode = m_nViewMode;
    // As the row's item was made: a status call per row would cost a thousand-photo album a
    // thousand on the GUI thread each time its pictures are asked for.
    job.isFolder = item->WasFolder();
    job.organizerFolder = m_organizerFolder;
    job.protectorFolder = m_protectorFolder;
    return job;
}

void CFileList::FillVisibleThumbnails() {
    const int count = m_model->RowCount();
    if (count == 0)
        return;
    const int top = TopRow();
    // The +1 covers a partly shown last row: with top 10, 16 rows per page and 100 rows, rows 10
    // to 26 are pushed.
    const int end = std::min(count, top + RowsPerPage() + 1);
    for (int row = top; row < end; ++row) {
        FileRow& state = m_model->Row(row);
        if (state.state == FileRow::kMade)
            continue;
        // A waiting row is moved to the front; a failed one is tried again while in view.
        state.state = FileRow::kWaiting;
        m_queue->Push(JobFor(row), true);
    }
    // The full backlog is queued once per restart, behind the visible rows. Later fills push only
    // visible rows.
    if (m_behindQueued)
        return;
    m_behindQueued = true;
    std::vector<RowPictureJob> behind;
    for (int row = 0; row < count; ++row) {
        FileRow& state = m_model->Row(row);
        if (state.state != FileRow::kNotMade)
            continue;
        state.state = FileRow::kWaiting;
        behind.push_back(JobFor(row));
    }
    m_queue->PushBehind(std::move(behind));
}

void CFileList::TakeResult(const RowPictureResult& result) {
    // A result from before a mode change is dropped. Rows are found by path, since sorting or
    // moving may have changed row numbers, and a path no longer listed is ignored.
    if (result.mode != m_nViewMode)
        return;
    const int row = m_model->RowOfPath(result.path);
    if (row < 0)
        return;
    FileRow& state = m_model->Row(row);
    state.state = result.failed ? FileRow::kFailed : FileRow::kMade;
    // A copy of our own: the pixmap would share the worker's pixels, freed then by this thread.
    state.picture = result.picture.isNull() ? QPixmap() : QPixmap::fromImage(result.picture.copy());
    state.typeIndex = result.typeIndex;
    // The item's stored time and size are updated, so sorting uses the values the worker read.
    if (result.hasDetails) {
        state.hasDetails = true;
        state.details = result.details;
        state.description = result.description;
        state.item->SetModifiedTime(result.modified);
        state.item->SetSize(result.size);
    }
    m_model->RowChanged(row);
}

int CFileList::MadeRows() const {
    int made = 0;
    for (int row = 0; row < m_model->RowCount(); ++row)
        made += m_model->Row(row).state == FileRow::kMade || m_model->Row(row).state == FileRow::kFailed;
    return made;
}

bool CFileList::AllRowsMade() const {
    return MadeRows() == m_model->RowCount();
}

bool CFileList::event(QEvent* event) {
    if (event->type() == platform::CUserMessageEvent::EventType()) {
        auto* message = static_cast<platform::CUserMessageEvent*>(event);
        if (message->Message() == UM_FILL_THUMBNAILS) {
            // The flag is cleared before filling, so a fill may request the next one. Every user
            // message is consumed here, whether or not it is UM_FILL_THUMBNAILS.
            m_fillPosted = false;
            FillVisibleThumbnails();
        }
        return true;
    }
    return QTreeView::event(event);
}

void CFileList::scrollContentsBy(int dx, int dy) {
    QTreeView::scrollContentsBy(dx, dy);
    // Scrolling moves new rows into view, so they are asked for.
    UpdateEmptyHints();
    RequestFill();
}

void CFileList::resizeEvent(QResizeEvent* event) {
    QTreeView::resizeEvent(event);
    RequestFill();
}

void CFileList::selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) {
    QTreeView::selectionChanged(selected, deselected);
    // A pure deselection neither requests pictures nor refreshes the preview.
    if (selected.isEmpty())
        return;
    RequestFill();
    if (SelectedRows().size() < 2)
        PostToParent(UM_REFRESH_PREVIEW);
}

std::vector<int> CFileList::SelectedRows() const {
    std::vector<int> rows;
    if (!selectionModel())
        return rows;
    for (const QModelIndex& index : selectionModel()->selectedRows())
        rows.push_back(index.row());
    // Sorted ascending, so FirstSelectedRow is the topmost selected row.
    std::sort(rows.begin(), rows.end());
    return rows;
}

int CFileList::FirstSelectedRow() const {
    const std::vector<int> rows = SelectedRows();
    return rows.empty() ? -1 : rows.front();
}

void CFileList::MoveSelection(int delta) {
    const int count = m_model->RowCount();
    if (count == 0)
        return;
    const QModelIndex current = currentIndex();
    // Without a current row, the move starts at row 0. The result is clamped: current 3 with delta
    // -5 gives row 0.
    int row = current.isValid() ? current.row() + delta : 0;
    row = std::clamp(row, 0, count - 1);
    const QModelIndex target = m_model->index(row, 0);
    setCurrentIndex(target);
    scrollTo(target);
}

void CFileList::UpdateEmptyHints() {
    for (CHintLabel* hint : m_hints)
        hint->hide();
    if (m_model->RowCount() > 0)
        return;
    // Category 2 is the music category.
    const bool music = m_nCategory == 2;
    for (size_t i = 0; i < m_hints.size(); ++i) {
        if (kHintPlaces[i].music != music)
            continue;
        m_hints[i]->SetText(LoadResString(kHintPlaces[i].text));
        m_hints[i]->show();
    }
}

// True when no contents are loaded. False only when saving failed, and the message is shown only
// if tellUser is set.
bool CFileList::SaveOrder(bool tellUser) {
    if (!m_pContents || !m_pContents->IsLoaded())
        return true;
    if (m_pContents->SaveOrder())
        return true;
    if (tellUser)
        TellOrderNotSaved();
    return false;
}

void CFileList::TellOrderNotSaved() {
    zel::ZelMessageBox(this, LoadResString(zel::kIdsOrderNotSaved), LoadResString(57810), MB_OK | MB_ICONEXCLAMATION);
}

void CFileList::TellTooLongNames() {
    if (!m_pContents)
        return;
    std::vector<std::string> untold;
    for (const std::string& name : m_pContents->TooLongNames())
        if (m_toldTooLong.insert(name).second)
            untold.push_back(name);
    if (untold.empty())
        return;
    zel::RegisterOrganizerStrings();
    std::string text = FillPlaceholders(LoadResString(zel::kIdsItemsNotListed),
                                        {m_pContents->GetFolderPath(), std::to_string(kMaxItemPath)}) + "\n";
    // Two names as long as a name may be, with the folder, still fit the box's text.
    const size_t shown = std::min<size_t>(untold.size(), 2);
    for (size_t i = 0; i < shown; ++i) text += "\n" + untold[i];
    if (untold.size() > shown)
        text += "\n" + FillPlaceholders(LoadResString(zel::IDS_AND_MORE), {std::to_string(untold.size() - shown)});
    zel::ZelMessageBox(this, text, LoadResString(57810), MB_OK | MB_ICONWARNING);
}

void CFileList::OnColumnClick(int column) {
    // Sorting needs at least two rows. Column 1 asks one question, columns 0, 2, 3 and 4 share
    // another, and other columns are ignored. Any answer but Yes leaves the order unchanged.
    if (m_model->RowCount() < 2 || !m_pContents)
        return;
    uint32_t question = 0;
    if (column == 0 || column == 2 || column == 3 || column == 4)
        question = 57743;
    else if (column == 1)
        question = 57744;
    else
        return;
    if (zel::ZelMessageBox(this, LoadResString(question), LoadResString(57811),
                           MB_YESNOCANCEL | MB_ICONQUESTION) != IDYES)
        return;
    const bool old = m_SortDescending[static_cast<size_t>(column)];
    m_SortDescending[static_cast<size_t>(column)] = !old;
    // Each click flips this column's direction. The sorted items are then numbered from 1 in their
    // new order.
    m_header->SetSortColumn(column, old);
    std::vector<CFileItem*> items = m_model->Items();
    SortFileItems(items, SortCodeForColumn(column, !old));
    for (size_t i = 0; i < items.size(); ++i)
        items[i]->SetIndex(static_cast<int>(i) + 1);
    m_model->Reorder(items);
    m_model->IndexesChanged();
    // Only when SortByIndex reports true is the order saved (with a message on failure) and the
    // parent told to refresh its tree.
    if (m_pContents->SortByIndex()) {
        SaveOrder(true);
        NotifyFoldersChanged();
    }
    RequestFill();
}

// Returns false when no folder is loaded or no rows are given. Afterwards the moved items are
// found again by path and become the whole selection.
bool CFileList::MoveRows(const std::vector<int>& rows, int position) {
    if (!m_pContents || rows.empty())
        return false;
    std::vector<CFileItem*> moving;
    for (int row : rows)
        if (CFileItem* item = m_model->ItemAt(row))
            moving.push_back(item);
    // The rows are in Index order, so the row number is the place in the contents.
    m_pContents->MoveItems(moving, position);
    m_model->Reorder(m_model->Items());
    RefreshIndexes();
    SaveOrder(true);
    std::vector<int> moved;
    for (CFileItem* item : moving)
        if (const int row = m_model->RowOfPath(item->GetPath()); row >= 0)
            moved.push_back(row);
    SelectOnly(moved);
    return true;
}

// Puts the model back into sort code 0 order and tells it that every index may have changed.
void CFileList::RefreshIndexes() {
    if (!m_pContents)
        return;
    std::vector<CFileItem*> items = m_model->Items();
    SortFileItems(items, 0);
    m_model->Reorder(items);
    m_model->IndexesChanged();
    RequestFill();
}

void CFileList::ReplacePathPrefix(const std::string& oldPrefix, const std::string& newPrefix) {
    if (m_pContents)
        m_pContents->ReplacePathPrefix(oldPrefix, newPrefix);
    // The model is reordered with its own items so that its rows show the changed paths.
    m_model->Reorder(m_model->Items());
}

void CFileList::NotifyFoldersChanged() {
    PostToParent(UM_REFRESH_TREE);
}

void CFileList::PostToParent(unsigned message, uintptr_t wParam, intptr_t lParam) {
    // Without a parent widget, the message is dropped.
    if (parentWidget())
        platform::PostUserMessage(parentWidget(), message, wParam, lParam);
}
