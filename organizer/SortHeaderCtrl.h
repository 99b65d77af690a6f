#pragma once
// The file list's header: an arrow in the column the list was last sorted by (never in the
// Index column) and the tooltip over the sortable columns.

#include <QHeaderView>

class CSortHeaderCtrl : public QHeaderView {
public:
    explicit CSortHeaderCtrl(QWidget* parent = nullptr);
    // Answers the previous sort column; -1 when none.
    int SetSortColumn(int column, bool ascending);
    int SortColumn() const { return m_sortColumn; }
    bool Ascending() const { return m_ascending; }

protected:
    bool event(QEvent* event) override;

private:
    int m_sortColumn = -1;
    bool m_ascending = true;
};
