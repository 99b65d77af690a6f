#pragma once
// The rows of the file list: one per item of the shown folder, in the order the list shows
// them, each with its picture and detail texts once they are made. The items belong to the
// folder contents; a row only points at its item.

#include "organizer/RowPicture.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QPixmap>

#include <functional>
#include <vector>

class CFileItem;

constexpr int kFileListColumns = 9;

struct FileRow {
    enum State { kNotMade, kWaiting, kMade, kFailed };
    CFileItem* item = nullptr;
    State state = kNotMade;
    QPixmap picture;
    int typeIndex = -1;
    bool hasDetails = false;
    DetailTexts details;
    std::string description;  // as the detail texts read it
};

class CFileListModel : public QAbstractTableModel {
public:
    explicit CFileListModel(QObject* parent = nullptr);

    void SetRows(const std::vector<CFileItem*>& items);
    void AppendRows(int position, const std::vector<CFileItem*>& items);
    void RemoveRow(int row);
    // Puts the rows into the order of `items` (the same items); rows keep what they made.
    void Reorder(const std::vector<CFileItem*>& items);
    // Every row's picture is to be made again (a new view mode).
    void ForgetPictures();
    // The texts of the Index column changed.
    void IndexesChanged();

    int RowCount() const { return static_cast<int>(m_rows.size()); }
    FileRow& Row(int row) { return m_rows[static_cast<size_t>(row)]; }
    const FileRow& Row(int row) const { return m_rows[static_cast<size_t>(row)]; }
    CFileItem* ItemAt(int row) const;
    // The row of the path, -1 when none shows it.
    int RowOfPath(const std::string& path) const;
    // The row's picture and texts changed.
    void RowChanged(int row);
    // The row's item has a new path (a rename): the pictures and texts made for the file from
    // now on find the row under it.
    void PathChanged(int row);
    std::vector<CFileItem*> Items() const;

    // The pictures a row shows by its type until its own is made; each is made by `maker` the
    // first time a row of that type is drawn (the icon theme and type database are slow to ask).
    void SetTypePictures(std::function<QPixmap(int typeIndex)> maker);
    void SetCategory(int category) { m_category = category; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    void RebuildPathIndex();
    QPixmap TypePicture(int typeIndex) const;

    std::vector<FileRow> m_rows;
    QHash<QString, int> m_rowOfPath;
    std::function<QPixmap(int)> m_typePictureMaker;
    mutable std::vector<QPixmap> m_typePictures;
    int m_category = 0;
};

// A description as a tooltip shows it: always plain text, never read as markup.
QString PlainTooltip(const std::string& text);
