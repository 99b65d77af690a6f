/*
 * Implements the browsing shared by the music and photo lists. Browse records the top folder and
 * the owner's lister, then calls Fill. Fill resets the columns, adds a ".." row unless the folder
 * is the top, and lets the subclass add the folder's rows through FillItems. Double-clicks reach
 * OpenRow, which refills the list only with a folder.
 */
#include "albumview/FolderBrowseList.h"

#include "core/files/FileUtils.h"
#include "core/files/PathUtils.h"
#include "platform/CaseFold.h"

namespace {

constexpr char kUpRow[] = "..";

}  // namespace

std::string WithoutTrailingSeparator(std::string folder) {
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    return folder;
}

CFolderBrowseList::CFolderBrowseList(QWidget* parent) : CFileReportList(parent) {
    connect(this, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem* item) { OpenRow(indexOfTopLevelItem(item)); });
}

void CFolderBrowseList::Browse(const std::string& top, FileListSource source,
                               const std::string& folder) {
    m_top = WithoutTrailingSeparator(top);
    m_source = std::move(source);
    Fill(folder);
}

bool CFolderBrowseList::AtTop() const {
    // Both paths have already lost their trailing separators, and case is ignored, so "/Music/" at
    // the top equals "/music" here.
    return platform::EqualsNoCase(m_folder, m_top);
}

void CFolderBrowseList::Fill(const std::string& folderIn) {
    const std::vector<Column> columns = Columns();
    SetColumns(columns);
    m_folder = WithoutTrailingSeparator(folderIn);
    // The ".." row carries the current folder as its path; OpenRow recognises it by its first
    // cell, not by that path.
    if (!AtTop()) {
        // "..", then "--" up to the last column, which holds the folder itself.
        std::vector<std::string> texts(columns.size(), kNoReportText);
        texts.front() = kUpRow;
        texts.back() = m_folder;
        QIcon up = m_source.upPicture.isNull() ? FolderIcon()
                                               : QIcon(QPixmap::fromImage(m_source.upPicture));
        AddRow({texts, up, m_folder});
    }
    FillItems(m_folder);
}

bool CFolderBrowseList::IsUpRow(int row) const {
    // The row is recognised only by the text ".." in its first column.
    return row >= 0 && row < RowCount() && CellText(row, 0) == kUpRow;
}

void CFolderBrowseList::OpenRow(int row) {
    if (row < 0 || row >= RowCount())
        return;
    const std::string path =
        IsUpRow(row) ? WithoutTrailingSeparator(GetParentFolder(m_folder)) : RowPath(row);
    // The list changes only when FileAttrKind gives 1; for any other kind, or for an empty parent,
    // nothing happens.
    if (!path.empty() && FileAttrKind(path) == 1)
        Fill(path);
}

QIcon CFolderBrowseList::FolderPicture(const QImage& picture) {
    return picture.isNull() ? FolderIcon() : QIcon(QPixmap::fromImage(picture));
}
