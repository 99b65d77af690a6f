#pragma once
// The file list's header: an arrow in the column the list was last sorted by (never in the
// Index column), pointing up after an ascending sort and down after a descending one, and the
// tooltip over the sortable columns. The arrow is drawn here: the styles' own sort indicators
// point either way depending on the platform.

#include <QHeaderView>

class QStyleOptionHeader;

class CSortHeaderCtrl : public QHeaderView {
public:
    explicit CSortHeaderCtrl(QWidget* parent = nullptr);
    // Answers the previous sort column; -1 when none.
    int SetSortColumn(int column, bool ascending);
    int SortColumn() const { return m_sortColumn; }
    bool Ascending() const { return m_ascending; }

    // Where the arrow of a section is drawn, in viewport coordinates.
    QRect ArrowRect(int column) const;

protected:
    bool event(QEvent* event) override;
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;

private:
    bool HasArrow(int column) const;
    // The section's style option; with an arrow the label keeps clear of it.
    void InitSectionOption(QStyleOptionHeader& option, int column, const QRect& rect) const;

    int m_sortColumn = -1;
    bool m_ascending = true;
};
