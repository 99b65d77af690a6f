// Dragging rows inside the file list: a black line shows where they will go, and the drop gives
// them their new Index places. Files dropped from outside (taken by the list's actions) get the
// same line and become rows at the drop point.

#include "organizer/FileList.h"

#include "organizer/FolderContents.h"
#include "organizer/HintLabel.h"
#include "organizer/RowSyncLook.h"

#include "core/ui/ShellFileOperation.h"
#include "core/ui/WorkerRun.h"

#include <QDragEnterEvent>
#include <QItemSelection>
#include <QDropEvent>

#include <algorithm>

namespace {
constexpr int kDropLineHeight = 2;
}

int CFileList::DropRowAt(QPoint point) const {
    const QModelIndex index = indexAt(point);
    if (!index.isValid())
        return RowCount();
    // The lower half of a row puts the rows after it.
    const QRect row = visualRect(index);
    return point.y() > row.center().y() ? index.row() + 1 : index.row();
}

void CFileList::dragEnterEvent(QDragEnterEvent* event) {
    if (event->source() != this)
        return QTreeView::dragEnterEvent(event);
    event->setDropAction(Qt::CopyAction);
    event->accept();
}

void CFileList::ShowDropLine(QPoint point) {
    m_nDropPos = DropRowAt(point);
    int y = 0;
    if (m_nDropPos < RowCount())
        y = visualRect(m_model->index(m_nDropPos, 0)).top();
    else if (RowCount() > 0)
        y = visualRect(m_model->index(RowCount() - 1, 0)).bottom() + 1;
    m_DropLine->setGeometry(0, std::max(0, y - kDropLineHeight / 2), viewport()->width(), kDropLineHeight);
    m_DropLine->show();
    m_DropLine->raise();
}

void CFileList::HideDropLine() {
    m_DropLine->hide();
    m_nDropPos = -1;
}

void CFileList::dragMoveEvent(QDragMoveEvent* event) {
    if (event->source() != this)
        return QTreeView::dragMoveEvent(event);
    ShowDropLine(event->position().toPoint());
    event->setDropAction(Qt::CopyAction);
    event->accept();
}

void CFileList::dragLeaveEvent(QDragLeaveEvent* event) {
    HideDropLine();
    QTreeView::dragLeaveEvent(event);
}

int CFileList::InsertArrivingFiles(const std::string& folder, const std::vector<ArrivedItem>& files,
                                   int position) {
    if (!m_pContents || m_pContents->GetFolderPath() != folder)
        return 0;
    std::vector<std::string> paths;
    std::vector<struct stat> statuses;
    for (const ArrivedItem& file : files) {
        paths.push_back(file.target);
        statuses.push_back(file.status);
    }
    std::vector<CFileItem*> added;
    m_pContents->InsertFiles(paths, statuses, added, position, m_nCategory);
    if (added.empty())
        return 0;
    m_model->AppendRows(position, added);
    m_behindQueued = false;
    RefreshIndexes();
    UpdateEmptyHints();
    RequestFill();
    return static_cast<int>(added.size());
}

void CFileList::InsertArrivedFiles(const std::string& folder, const std::vector<std::string>& paths,
                                   int position) {
    if (!m_pContents || m_pContents->GetFolderPath() != folder)
        return;
    std::vector<CFileItem*> added;
    m_pContents->InsertFiles(paths, added, position, m_nCategory);
    if (!added.empty()) {
        // Each new item took its size from the one status call that made it.
        m_model->AppendRows(position, added);
        m_behindQueued = false;
        RefreshIndexes();
    }
    // Rows shown while the files arrived are in the order by now too, and whatever else changed
    // on the disk meanwhile (a folder's photos, a page file) shows too. The order's write and
    // the look at every row's file run on a worker while the window paints.
    CFolderContents::OrderWrite order = m_pContents->OrderToWrite();
    const RowSyncAsk ask = AskForRowSync();
    int saved = 1;
    RowSyncLook look;
    RunOnWorker([&] {
        if (!paths.empty()) saved = order.Write();
        look = LookForRowSync(ask);
    });
    if (!m_pContents || m_pContents->GetFolderPath() != folder)
        return;
    m_pContents->TakeWritten(order);
    if (!saved) TellOrderNotSaved();
    ApplyRowSync(look);
    std::vector<int> rows;
    for (const std::string& path : paths)
        if (const int row = m_model->RowOfPath(path); row >= 0)
            rows.push_back(row);
    SelectOnly(rows);
    if (!rows.empty())
        scrollTo(m_model->index(*std::min_element(rows.begin(), rows.end()), 0));
}

void CFileList::SelectOnly(std::vector<int> rows) {
    std::sort(rows.begin(), rows.end());
    // One selection of runs of rows: selecting a thousand rows one by one costs seconds.
    QItemSelection selection;
    for (size_t i = 0; i < rows.size();) {
        size_t end = i + 1;
        while (end < rows.size() && rows[end] <= rows[end - 1] + 1) ++end;
        selection.select(m_model->index(rows[i], 0), m_model->index(rows[end - 1], kFileListColumns - 1));
        i = end;
    }
    selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    if (!rows.empty())
        selectionModel()->setCurrentIndex(m_model->index(rows.front(), 0), QItemSelectionModel::NoUpdate);
}

void CFileList::dropEvent(QDropEvent* event) {
    m_DropLine->hide();
    if (event->source() != this) {
        m_nDropPos = -1;
        return QTreeView::dropEvent(event);
    }
    const int position = DropRowAt(event->position().toPoint());
    m_nDropPos = -1;
    // The rows keep their files; only their places change, so the drag never removes anything.
    event->setDropAction(Qt::CopyAction);
    event->accept();
    MoveRows(SelectedRows(), position);
    RequestFill();
}
