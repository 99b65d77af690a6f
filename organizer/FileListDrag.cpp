// Dragging rows inside the file list: a black line shows where they will go, and the drop gives
// them their new Index places. Files dropped from outside (taken by the list's actions) get the
// same line and become rows at the drop point.

#include "organizer/FileList.h"

#include "core/files/FileUtils.h"
#include "organizer/FolderContents.h"
#include "organizer/HintLabel.h"

#include <QDragEnterEvent>
#include <QDropEvent>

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

void CFileList::InsertArrivedFiles(const std::vector<std::string>& paths, int position) {
    if (!m_pContents)
        return;
    std::vector<CFileItem*> added;
    m_pContents->InsertFiles(paths, added, position, m_nCategory);
    if (!added.empty()) {
        for (CFileItem* item : added)
            item->SetSize(FileSizeByStat(item->GetPath()));
        m_model->AppendRows(position, added);
        m_behindQueued = false;
        RefreshIndexes();
        SaveOrder(true);
    }
    // Whatever else changed on the disk meanwhile (a folder's photos, a page file) shows too.
    SyncWithDisk();
    clearSelection();
    int first = -1;
    for (const std::string& path : paths) {
        const int row = m_model->RowOfPath(path);
        if (row < 0)
            continue;
        selectionModel()->select(m_model->index(row, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
        first = first < 0 ? row : std::min(first, row);
    }
    if (first >= 0) {
        selectionModel()->setCurrentIndex(m_model->index(first, 0), QItemSelectionModel::NoUpdate);
        scrollTo(m_model->index(first, 0));
    }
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
