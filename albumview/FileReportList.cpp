/*
 * Shows photo files as a single-selection report of rows and columns. SetColumns clears the list
 * and sets the headers, widths and alignments. AddRow then fills rows using those alignments and
 * keeps each row's path as raw bytes, which RowPath returns. FillPhotoReportList builds one row
 * per path, with name, place, size in kilobytes, two file times, JPEG properties and folder.
 */
#include "albumview/FileReportList.h"

#include "albumview/AlbumViewStrings.h"
#include "core/files/FileUtils.h"
#include "core/files/LanguageLocale.h"
#include "core/files/MessageFormat.h"
#include "core/files/MessageSink.h"
#include "core/files/PathUtils.h"
#include "core/files/ResString.h"
#include "core/files/TextHelpers.h"
#include "core/image/JpegFile.h"
#include "core/image/PhotoPropertiesText.h"
#include "platform/FileTimes.h"

#include <QDateTime>
#include <QFileIconProvider>
#include <QHeaderView>
#include <QMimeDatabase>

namespace {

std::string CreatedText(const std::string& path) {
    const std::optional<platform::FileTimes> times = platform::ReadFileTimes(path);
    // When the times cannot be read, the cell gets the no-report text.
    if (!times)
        return kNoReportText;
    // Some file systems keep no creation time; the last change of the contents is the nearest.
    const QDateTime created = times->created.isValid() ? times->created : times->modified;
    return FormatListTime(created.toSecsSinceEpoch());
}

std::string PropertiesText(const std::string& path) {
    UINT width = 0, height = 0;
    CSilentSink sink;
    // Only the JPEG size is read, and silently; a file that does not read as a JPEG gets the
    // no-report text.
    if (!ReadJpegSize(path, width, height, sink))
        return kNoReportText;
    return JpegPropertiesText(width, height);
}

}  // namespace

CFileReportList::CFileReportList(QWidget* parent) : QTreeWidget(parent) {
    zel::RegisterAlbumViewStrings();
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);  // full-row select
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setIconSize(QSize(16, 16));
    header()->setStretchLastSection(false);
}

void CFileReportList::SetColumns(const std::vector<Column>& columns) {
    // clear() also drops every row, so rows have to be added after the columns are set.
    clear();
    setColumnCount(static_cast<int>(columns.size()));
    QStringList labels;
    m_alignments.clear();
    for (const Column& column : columns) {
        labels << QString::fromStdString(LoadResString(column.textId));
        // Every cell and header is also centred vertically, and AddRow reuses these alignments
        // column by column.
        m_alignments.push_back(column.alignment | Qt::AlignVCenter);
    }
    setHeaderLabels(labels);
    for (size_t i = 0; i < columns.size(); ++i) {
        setColumnWidth(static_cast<int>(i), columns[i].width);
        headerItem()->setTextAlignment(static_cast<int>(i), m_alignments[i]);
    }
}

void CFileReportList::AddRow(const ReportRow& row) {
    auto* item = new QTreeWidgetItem(this);
    // Texts beyond the column count are dropped and missing ones leave their cells empty; before
    // any SetColumns call, no text is shown.
    for (size_t i = 0; i < row.texts.size() && i < m_alignments.size(); ++i) {
        item->setText(static_cast<int>(i), QString::fromStdString(row.texts[i]));
        item->setTextAlignment(static_cast<int>(i), m_alignments[i]);
    }
    item->setIcon(0, row.icon);
    // The path's own bytes: a name that is no valid UTF-8 has no text that names it.
    item->setData(0, Qt::UserRole, QByteArray::fromStdString(row.path));
}

std::string CFileReportList::CellText(int row, int column) const {
    const QTreeWidgetItem* item = topLevelItem(row);
    // A missing row or a column out of range gives an empty string.
    return item && column >= 0 && column < columnCount() ? item->text(column).toStdString()
                                                         : std::string();
}

std::string CFileReportList::RowPath(int row) const {
    const QTreeWidgetItem* item = topLevelItem(row);
    return item ? item->data(0, Qt::UserRole).toByteArray().toStdString() : std::string();
}

QIcon CFileReportList::TypeIcon(const std::string& fileName) {
    // One MIME database serves every call; matching by extension alone means the file itself is
    // never opened.
    static QMimeDatabase types;
    const QMimeType type =
        types.mimeTypeForFile(QString::fromStdString(fileName), QMimeDatabase::MatchExtension);
    // Falls back from the type's own theme icon to its generic one, and then to the plain file
    // icon.
    QIcon icon = QIcon::fromTheme(type.iconName());
    if (icon.isNull())
        icon = QIcon::fromTheme(type.genericIconName());
    if (icon.isNull())
        icon = QFileIconProvider().icon(QFileIconProvider::File);
    return icon;
}

QIcon CFileReportList::FolderIcon() {
    return QFileIconProvider().icon(QFileIconProvider::Folder);
}

std::vector<CFileReportList::Column> PhotoListColumns() {
    // Seven columns, each with a text id, a horizontal alignment and a width in pixels;
    // FillPhotoReportList fills row texts in this order.
    return {{57628, Qt::AlignLeft, 130},  {57629, Qt::AlignHCenter, 60},
            {57630, Qt::AlignRight, 60},  {57633, Qt::AlignLeft, 130},
            {57636, Qt::AlignLeft, 130},  {57634, Qt::AlignLeft, 130},
            {57635, Qt::AlignLeft, 600}};
}

std::string KilobyteText(int64_t bytes) {
    // Rounds up and clamps negatives to 0: 1 byte gives 1 KB, 1024 bytes give 1 KB, and 1025 bytes
    // give 2 KB.
    return FillPlaceholders(UiString(62147, "%s KB"), {FormatThousands((std::max<int64_t>(bytes, 0) + 1023) / 1024)});
}

void FillPhotoReportList(CFileReportList& list, const std::vector<std::string>& paths,
                         bool relative, const std::string& albumRoot) {
    list.SetColumns(PhotoListColumns());
    std::string rootPrefix = albumRoot;
    // The trailing slash keeps a root of /a/al from matching the folder /a/album.
    if (!rootPrefix.empty() && rootPrefix.back() != '/')
        rootPrefix += '/';
    for (size_t i = 0; i < paths.size(); ++i) {
        const std::string& path = paths[i];
        const int kind = FileAttrKind(path);
        ReportRow row;
        row.path = path;
        // Kind 0 gets an icon from its file name, kind 1 gets the folder icon, and any other kind
        // gets none.
        if (kind == 0)
            row.icon = CFileReportList::TypeIcon(GetFileName(path));
        else if (kind == 1)
            row.icon = CFileReportList::FolderIcon();
        std::string modified = FormatFileTime(path);
        std::string folder = GetParentFolder(path);
        // With the root /a/album, the folder /a/album/trips/x shows as trips/x; folders outside
        // the root are shown whole.
        if (relative && !rootPrefix.empty() && folder.compare(0, rootPrefix.size(), rootPrefix) == 0)
            folder = folder.substr(rootPrefix.size());
        // The second column is the 1-based place in the paths; size and properties are shown for
        // kind 0 only, and a creation time for any kind not below 0.
        row.texts = {GetFileName(path),
                     std::to_string(i + 1),
                     kind == 0 ? KilobyteText(FileSizeByStat(path)) : kNoReportText,
                     modified.empty() ? kNoReportText : modified,
                     kind < 0 ? kNoReportText : CreatedText(path),
                     kind == 0 ? PropertiesText(path) : kNoReportText,
                     folder};
        list.AddRow(row);
    }
}
