/*
 * Draws the file list's header sections and labels through the style, then paints its own triangle
 * in the sort column. SetSortColumn stores the column and direction and repaints. HasArrow decides
 * which section gets the arrow, and ArrowRect places it in the room that the style keeps for a
 * sort indicator. The tooltip from the resource string shows over columns 0 to 4.
 */
#include "organizer/SortHeaderCtrl.h"

#include "core/files/ResString.h"

#include <QHelpEvent>
#include <QPainter>
#include <QPolygon>
#include <QStyleOptionHeaderV2>
#include <QToolTip>

namespace {
constexpr int kIndexColumn = 1;
constexpr int kLastSortableColumn = 4;
constexpr int kArrowWidth = 9;
}  // namespace

CSortHeaderCtrl::CSortHeaderCtrl(QWidget* parent) : QHeaderView(Qt::Horizontal, parent) {
    // The header's own sort indicator stays off, so the only arrow is the one paintSection draws.
    setSectionsClickable(true);
    setSortIndicatorShown(false);
    setHighlightSections(false);
}

int CSortHeaderCtrl::SetSortColumn(int column, bool ascending) {
    const int previous = m_sortColumn;
    m_sortColumn = column;
    m_ascending = ascending;
    // The Index column is the album's own order: it never shows an arrow.
    viewport()->update();
    return previous;
}

bool CSortHeaderCtrl::HasArrow(int column) const {
    // The default column of -1 never gets an arrow.
    return column >= 0 && column == m_sortColumn && column != kIndexColumn;
}

void CSortHeaderCtrl::InitSectionOption(QStyleOptionHeader& option, int column,
                                        const QRect& rect) const {
    initStyleOption(&option);
    initStyleOptionForIndex(&option, column);
    option.rect = rect;
    // SortUp only makes the style keep room for an arrow in the label; paintSection draws the
    // arrow's direction itself.
    option.sortIndicator = HasArrow(column) ? QStyleOptionHeader::SortUp : QStyleOptionHeader::None;
}

QRect CSortHeaderCtrl::ArrowRect(int column) const {
    QStyleOptionHeaderV2 option;
    InitSectionOption(
        option, column,
        QRect(sectionViewportPosition(column), 0, sectionSize(column), viewport()->height()));
    // The indicator is forced on so that a rect comes back even for a column that shows no arrow.
    option.sortIndicator = QStyleOptionHeader::SortUp;
    const QRect room = style()->subElementRect(QStyle::SE_HeaderArrow, &option, this);
    // The width is made odd so that the tip has a centre pixel: a 12-pixel room gives 9 and a
    // height of 5, and a 6-pixel room gives 7 and a height of 4.
    const int width = std::min(kArrowWidth, room.width()) | 1;
    const int height = (width + 1) / 2;
    return QRect(room.center().x() - width / 2, room.center().y() - height / 2, width, height);
}

void CSortHeaderCtrl::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const {
    if (!rect.isValid())
        return;
    // The section and its label as the style draws them, the arrow our own.
    QStyleOptionHeaderV2 option;
    InitSectionOption(option, logicalIndex, rect);
    style()->drawControl(QStyle::CE_HeaderSection, &option, painter, this);
    QStyleOptionHeaderV2 label = option;
    label.rect = style()->subElementRect(QStyle::SE_HeaderLabel, &option, this);
    style()->drawControl(QStyle::CE_HeaderLabel, &label, painter, this);
    if (!HasArrow(logicalIndex))
        return;
    const QRect box =
        ArrowRect(logicalIndex).translated(rect.left() - sectionViewportPosition(logicalIndex), 0);
    QPolygon triangle;
    // Ascending draws the base at the bottom and the tip at the top.
    if (m_ascending)
        triangle << QPoint(box.left(), box.bottom()) << QPoint(box.right(), box.bottom())
                 << QPoint(box.center().x(), box.top());
    else
        triangle << QPoint(box.left(), box.top()) << QPoint(box.right(), box.top())
                 << QPoint(box.center().x(), box.bottom());
    // The pen and brush are restored so that the next sections are drawn without them.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, false);
    // Outlined as well as filled: a fill alone leaves out the bottom row of a shape this small.
    painter->setPen(palette().color(QPalette::WindowText));
    painter->setBrush(palette().color(QPalette::WindowText));
    painter->drawPolygon(triangle);
    painter->restore();
}

bool CSortHeaderCtrl::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const int column = logicalIndexAt(help->pos());
        // Outside columns 0 to 4, any shown tooltip is hidden; the event is consumed either way.
        if (column >= 0 && column <= kLastSortableColumn)
            QToolTip::showText(help->globalPos(), QString::fromStdString(LoadResString(57738)), this);
        else
            QToolTip::hideText();
        return true;
    }
    return QHeaderView::event(event);
}
