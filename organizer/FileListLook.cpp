#include "organizer/FileListLook.h"

#include <QPainter>
#include <QPalette>
#include <QStyledItemDelegate>
#include <QTreeView>

#include <algorithm>

namespace {

const QColor kGridLine(0xe0, 0xe0, 0xe0);
const QColor kSelection(0x38, 0x75, 0xd7);

// Draws each cell one pixel short of its right and bottom edges and the grid line there. A
// delegate and the palette give this look at a fraction of a style sheet's cost, which a style
// sheet would charge the program's start.
class GridLineDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QStyleOptionViewItem inner(option);
        inner.rect.adjust(0, 0, -1, -1);
        QStyledItemDelegate::paint(painter, inner, index);
        painter->save();
        painter->setPen(kGridLine);
        const QRect& cell = option.rect;
        painter->drawLine(cell.topRight(), cell.bottomRight());
        painter->drawLine(cell.bottomLeft(), cell.bottomRight());
        painter->restore();
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        // A row is as high as its Name cell, which holds its picture, whichever cells are in
        // view: the view measures a row by those only, and a list scrolled right when its rows
        // were laid out would otherwise give them one text line and cut their pictures.
        if (index.column() != 0)
            size.setHeight(std::max(size.height(), QStyledItemDelegate::sizeHint(option, index.siblingAtColumn(0)).height()));
        return size + QSize(1, 1);
    }
};

}  // namespace

void ApplyFileListLook(QTreeView& view) {
    view.setItemDelegate(new GridLineDelegate(&view));
    QPalette palette = view.palette();
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        palette.setColor(group, QPalette::Highlight, kSelection);
        palette.setColor(group, QPalette::HighlightedText, Qt::white);
    }
    view.setPalette(palette);
}
