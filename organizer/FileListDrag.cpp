// Dragging rows inside the file list: a black line shows where they will go, and the drop gives
// them their new Index places. Drags from outside the list are not taken here.

#include "organizer/FileList.h"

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

void CFileList::dragMoveEvent(QDragMoveEvent* event) {
    if (event->source() != this)
        return QTreeView::dragMoveEvent(event);
    const QPoint at = event->position().toPoint();
    m_nDropPos = DropRowAt(at);
    int y = 0;
    if (m_nDropPos < RowCount())
        y = visualRect(m_model->index(m_nDropPos, 0)).top();
    else if (RowCount() > 0)
        y = visualRect(m_model->index(RowCount() - 1, 0)).bottom() + 1;
    m_DropLine->setGeometry(0, std::max(0, y - kDropLineHeight / 2), viewport()->width(), kDropLineHeight);
    m_DropLine->show();
    m_DropLine->raise();
    event->setDropAction(Qt::CopyAction);
    event->accept();
}

void CFileList::dragLeaveEvent(QDragLeaveEvent* event) {
    m_DropLine->hide();
    m_nDropPos = -1;
    QTreeView::dragLeaveEvent(event);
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
