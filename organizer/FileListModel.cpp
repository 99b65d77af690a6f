/*
 * Keeps one FileRow per shown item, each only pointing at an item owned elsewhere, plus a hash
 * from path to row number that is rebuilt after every insert, removal, reorder or path change so
 * RowOfPath costs one lookup. SetRows replaces all rows, AppendRows inserts, RemoveRow takes one
 * out and Reorder moves them, each inside Qt's reset, insert, remove or layout signals so attached
 * views follow. The data method takes Name and Index texts from the item, the other columns from
 * the row's details once hasDetails is set, and shows the row's own picture or a per-type picture
 * made lazily on first draw.
 */
#include "organizer/FileListModel.h"

#include "core/files/ResString.h"
#include "organizer/FileItem.h"

namespace {

// Resource string ids of the header titles, one per column in column order.
constexpr int kColumnTitles[kFileListColumns] = {57628, 57629, 57630, 57633, 57636,
                                                 57634, 57637, 57638, 57635};
constexpr Qt::Alignment kColumnAlignment[kFileListColumns] = {
    Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight, Qt::AlignLeft, Qt::AlignLeft,
    Qt::AlignLeft, Qt::AlignLeft,    Qt::AlignLeft,  Qt::AlignLeft};
// Descriptions this short fit their cell and need no tooltip.
constexpr size_t kDescriptionTipLength = 20;

}  // namespace

QString PlainTooltip(const std::string& text) {
    // Qt guesses whether a tooltip is markup; a description is the user's text, so it is
    // escaped and kept as one preformatted block.
    return "<p style='white-space:pre-wrap'>" + QString::fromStdString(text).toHtmlEscaped() +
           "</p>";
}

CFileListModel::CFileListModel(QObject* parent) : QAbstractTableModel(parent) {}

// Every row starts unmade, with no picture and no details.
void CFileListModel::SetRows(const std::vector<CFileItem*>& items) {
    beginResetModel();
    m_rows.clear();
    m_rows.reserve(items.size());
    for (CFileItem* item : items) {
        FileRow row;
        row.item = item;
        m_rows.push_back(std::move(row));
    }
    RebuildPathIndex();
    endResetModel();
}

// A position out of range, such as -1, appends. With 5 rows and 2 items at position 2, rows 2 and
// 3 are announced and the old rows 2 to 4 become 4 to 6. The path index is rebuilt before
// endInsertRows, so anything reacting to the insertion finds the new rows by path.
void CFileListModel::AppendRows(int position, const std::vector<CFileItem*>& items) {
    if (items.empty())
        return;
    if (position < 0 || position > RowCount())
        position = RowCount();
    beginInsertRows({}, position, position + static_cast<int>(items.size()) - 1);
    std::vector<FileRow> added;
    for (CFileItem* item : items) {
        FileRow row;
        row.item = item;
        added.push_back(std::move(row));
    }
    m_rows.insert(m_rows.begin() + position, std::make_move_iterator(added.begin()),
                  std::make_move_iterator(added.end()));
    RebuildPathIndex();
    endInsertRows();
}

void CFileListModel::RemoveRow(int row) {
    if (row < 0 || row >= RowCount())
        return;
    beginRemoveRows({}, row, row);
    m_rows.erase(m_rows.begin() + row);
    RebuildPathIndex();
    endRemoveRows();
}

// Rows are matched by item pointer: an item of `items` that no row holds is skipped, and a row
// whose item is not in `items` is not kept.
void CFileListModel::Reorder(const std::vector<CFileItem*>& items) {
    emit layoutAboutToBeChanged();
    QHash<const CFileItem*, size_t> where;
    for (size_t i = 0; i < m_rows.size(); ++i)
        where.insert(m_rows[i].item, i);
    std::vector<FileRow> reordered;
    reordered.reserve(m_rows.size());
    for (CFileItem* item : items) {
        const auto found = where.find(item);
        if (found != where.end())
            reordered.push_back(std::move(m_rows[found.value()]));
    }
    m_rows = std::move(reordered);
    RebuildPathIndex();
    // Every persistent index, such as those the selection model keeps, becomes invalid instead of
    // following its row.
    const QModelIndexList persistent = persistentIndexList();
    for (const QModelIndex& index : persistent)
        changePersistentIndex(index, QModelIndex());
    emit layoutChanged();
}

// Only column 0 is announced, as the picture is the Name cell's decoration; with typeIndex -1 the
// row shows no type picture until one is set again.
void CFileListModel::ForgetPictures() {
    for (FileRow& row : m_rows) {
        row.state = FileRow::kNotMade;
        row.picture = QPixmap();
        row.typeIndex = -1;
    }
    if (!m_rows.empty())
        emit dataChanged(index(0, 0), index(RowCount() - 1, 0));
}

// The Index texts are column 1.
void CFileListModel::IndexesChanged() {
    if (!m_rows.empty())
        emit dataChanged(index(0, 1), index(RowCount() - 1, 1));
}

CFileItem* CFileListModel::ItemAt(int row) const {
    return row >= 0 && row < RowCount() ? m_rows[static_cast<size_t>(row)].item : nullptr;
}

void CFileListModel::PathChanged(int row) {
    RebuildPathIndex();
    RowChanged(row);
}

int CFileListModel::RowOfPath(const std::string& path) const {
    return m_rowOfPath.value(QString::fromStdString(path), -1);
}

void CFileListModel::RowChanged(int row) {
    if (row >= 0 && row < RowCount())
        emit dataChanged(index(row, 0), index(row, kFileListColumns - 1));
}

std::vector<CFileItem*> CFileListModel::Items() const {
    std::vector<CFileItem*> items;
    items.reserve(m_rows.size());
    for (const FileRow& row : m_rows)
        items.push_back(row.item);
    return items;
}

// Costs one pass over all rows per change; if two rows had the same path, the later row would win.
void CFileListModel::RebuildPathIndex() {
    m_rowOfPath.clear();
    m_rowOfPath.reserve(static_cast<qsizetype>(m_rows.size()));
    for (size_t i = 0; i < m_rows.size(); ++i)
        m_rowOfPath.insert(QString::fromStdString(m_rows[i].item->GetPath()), static_cast<int>(i));
}

// The cache is emptied so pictures from an earlier maker are not reused; it has kTypeImageCount
// slots.
void CFileListModel::SetTypePictures(std::function<QPixmap(int)> maker) {
    m_typePictureMaker = std::move(maker);
    m_typePictures.assign(kTypeImageCount, QPixmap());
}

// The cache is filled on first draw; an index out of range or no maker gives a null pixmap, and a
// null answer from the maker is asked for again next time.
QPixmap CFileListModel::TypePicture(int typeIndex) const {
    if (typeIndex < 0 || typeIndex >= static_cast<int>(m_typePictures.size()) || !m_typePictureMaker)
        return {};
    QPixmap& picture = m_typePictures[static_cast<size_t>(typeIndex)];
    if (picture.isNull())
        picture = m_typePictureMaker(typeIndex);
    return picture;
}

// A valid parent has no children, which keeps the model a flat table.
int CFileListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : RowCount();
}

int CFileListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : kFileListColumns;
}

QVariant CFileListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= RowCount())
        return {};
    const FileRow& row = m_rows[static_cast<size_t>(index.row())];
    const int column = index.column();
    switch (role) {
    case Qt::DisplayRole:
        if (column == 0)
            return QString::fromStdString(row.item->GetNamePart(kNameWithExtension));
        if (column == 1)
            return QString::fromStdString(row.item->GetIndexText());
        // Detail columns start at 2: column 2 shows details[0] and column 8 details[6].
        if (row.hasDetails && column >= 2 && column < kFileListColumns)
            return QString::fromStdString(row.details[static_cast<size_t>(column - 2)]);
        return {};
    case Qt::DecorationRole:
        if (column != 0)
            return {};
        if (!row.picture.isNull())
            return row.picture;
        return TypePicture(row.typeIndex);
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(kColumnAlignment[column] | Qt::AlignVCenter);
    case Qt::ToolTipRole:
        if (column == 0)
            return QString::fromStdString(LoadResString(319));
        if (column == 1)
            return QString::fromStdString(LoadResString(320));
        // The Description column shows its text as a tooltip only when it is longer than
        // kDescriptionTipLength and the category is not 2.
        if (column == 6 && row.hasDetails && m_category != 2 &&
            row.description.size() > kDescriptionTipLength)
            return PlainTooltip(row.description);
        return {};
    default:
        return {};
    }
}

QVariant CFileListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= kFileListColumns)
        return {};
    if (role == Qt::DisplayRole)
        return QString::fromStdString(LoadResString(static_cast<uint32_t>(kColumnTitles[section])));
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(kColumnAlignment[section] | Qt::AlignVCenter);
    return {};
}

// The empty area accepts drops while rows only drag, so a drop lands on the list rather than onto
// a row.
Qt::ItemFlags CFileListModel::flags(const QModelIndex& index) const {
    if (!index.isValid())
        return Qt::ItemIsDropEnabled;
    return Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsDragEnabled;
}
