/*
 * Shows the music folder tree and keeps a drop-down of the current folder's music files in step
 * with it. Each Fill refills the list and the drop-down together through FillItems. Choosing a
 * file's row chooses the same name in the drop-down. ChosenMusic joins the shown folder with the
 * drop-down's text.
 */
#include "albumview/MusicFileList.h"

#include "core/files/FileUtils.h"
#include "core/files/PathUtils.h"
#include "core/files/ResString.h"
#include "core/formats/MediaTypes.h"
#include "platform/CaseFold.h"

#include <QComboBox>

namespace {

// The desktop's picture of the music type; Windows Media for whatever is none of the others.
QIcon MusicIcon(const std::string& path) {
    // The extension is compared without regard to case, and a made-up name such as "1.mp3" asks
    // the desktop for that type's picture.
    const std::string extension = GetFileExtension(path);
    for (const char* known : {".mp3", ".mid", ".midi", ".wav"})
        if (platform::EqualsNoCase(extension, known))
            return CFileReportList::TypeIcon(std::string("1") + known);
    return CFileReportList::TypeIcon("1.wma");
}

}  // namespace

CMusicFileList::CMusicFileList(QWidget* parent) : CFolderBrowseList(parent) {
    connect(this, &QTreeWidget::currentItemChanged, this, [this] { OnCurrentRowChanged(); });
}

void CMusicFileList::Init(QComboBox* combo, const std::string& musicFolder, FileListSource source) {
    m_combo = combo;
    Browse(musicFolder, std::move(source), musicFolder);
}

std::vector<CFileReportList::Column> CMusicFileList::Columns() const {
    // Six columns to match the six row texts below; the created date is not shown.
    return {{57628, Qt::AlignLeft, 130}, {57629, Qt::AlignHCenter, 60},
            {57630, Qt::AlignRight, 60}, {57633, Qt::AlignLeft, 130},
            {57634, Qt::AlignLeft, 130}, {57635, Qt::AlignLeft, 600}};
}

void CMusicFileList::FillItems(const std::string& folder) {
    // Entry 0 is the "None" text, and it is chosen again on every refill.
    if (m_combo) {
        m_combo->clear();
        m_combo->addItem(QString::fromStdString(LoadResString(57641)));
        m_combo->setCurrentIndex(0);
    }
    // Without a lister, the folder shows only its ".." row, if any.
    if (!Source().rows)
        return;
    for (const FolderRow& item : Source().rows(folder, kCategoryMusic)) {
        const std::string name = GetFileName(item.path);
        AddRow({{name, item.index, item.size, item.modified, item.properties,
                 WithoutTrailingSeparator(GetParentFolder(item.path))},
                item.folder ? FolderPicture(item.picture) : MusicIcon(item.path),
                item.path});
        // Only files enter the drop-down; sub-folders appear only in the list.
        if (!item.folder && m_combo)
            m_combo->addItem(QString::fromStdString(name));
    }
}

void CMusicFileList::OnCurrentRowChanged() {
    // -1 when no row is current.
    const int row = currentIndex().isValid() ? indexOfTopLevelItem(currentItem()) : -1;
    if (row < 0 || IsUpRow(row))
        return;
    // Only rows whose path gives FileAttrKind 0 choose a drop-down entry.
    if (FileAttrKind(RowPath(row)) == 0)
        SelectMusic(CellText(row, 0));
}

bool CMusicFileList::SelectMusic(const std::string& name) {
    if (!m_combo)
        return false;
    const int found =
        m_combo->findText(QString::fromStdString(name), Qt::MatchExactly | Qt::MatchCaseSensitive);
    // Both not found (-1) and index 0 count as failure, so a file named like the "None" entry is
    // never chosen.
    if (found <= 0)
        return false;
    m_combo->setCurrentIndex(found);
    return true;
}

std::string CMusicFileList::ChosenMusic() const {
    // An index of 0 ("None") or -1 (no entry), or no folder shown, gives an empty path.
    if (!m_combo || m_combo->currentIndex() <= 0 || CurrentFolder().empty())
        return {};
    // The file is taken to lie in the folder shown now, since the drop-down holds only that
    // folder's names.
    return CurrentFolder() + "/" + m_combo->currentText().toStdString();
}
