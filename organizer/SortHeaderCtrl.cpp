#include "organizer/SortHeaderCtrl.h"

#include "core/files/ResString.h"

#include <QHelpEvent>
#include <QToolTip>

namespace {
constexpr int kIndexColumn = 1;
constexpr int kLastSortableColumn = 4;
}  // namespace

CSortHeaderCtrl::CSortHeaderCtrl(QWidget* parent) : QHeaderView(Qt::Horizontal, parent) {
    setSectionsClickable(true);
    setSortIndicatorShown(false);
    setHighlightSections(false);
}

int CSortHeaderCtrl::SetSortColumn(int column, bool ascending) {
    const int previous = m_sortColumn;
    m_sortColumn = column;
    m_ascending = ascending;
    // The Index column is the album's own order: it never shows an arrow.
    const bool arrow = column >= 0 && column != kIndexColumn;
    setSortIndicatorShown(arrow);
    if (arrow)
        setSortIndicator(column, ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
    viewport()->update();
    return previous;
}

bool CSortHeaderCtrl::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const int column = logicalIndexAt(help->pos());
        if (column >= 0 && column <= kLastSortableColumn)
            QToolTip::showText(help->globalPos(), QString::fromStdString(LoadResString(57738)), this);
        else
            QToolTip::hideText();
        return true;
    }
    return QHeaderView::event(event);
}
