#include "albumview/MusicFileList.h"

#include "core/files/FileUtils.h"
#include "core/files/PathUtils.h"
#include "core/files/ResString.h"
#include "core/formats/MediaTypes.h"
#include "platform/CaseFold.h"

#include <QComboBox>

namespace {

constexpr char kNoText[] = "--";
constexpr char kUpRow[] = "..";

std::string WithoutTrailingSeparator(std::string folder) {
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    return folder;
}

// The desktop's picture of the music type; Windows Media for whatever is none of the others.
QIcon MusicIcon(const std::string& path) {
    const std::string extension = GetFileExtension(path);
    for (const char* known : {".mp3", ".mid", ".midi", ".wav"})
        if (platform::EqualsNoCase(extension, known))
            return CFileReportList::TypeIcon(std::string("1") + known);
    return CFileReportList::TypeIcon("1.wma");
}

}  // namespace

CMusicFileList::CMusicFileList(QWidget* parent) : CFileReportList(parent) {
    connect(this, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem* item) { OpenRow(indexOfTopLevelItem(item)); });
    connect(this, &QTreeWidget::currentItemChanged, this, [this] { OnCurrentRowChanged(); });
}

void CMusicFileList::Init(QComboBox* combo, const std::string& musicFolder, FileListSource source) {
    m_combo = combo;
    m_musicFolder = WithoutTrailingSeparator(musicFolder);
    m_source = std::move(source);
    Fill(m_musicFolder);
}

void CMusicFileList::Fill(const std::string& folderIn) {
    const std::string folder = WithoutTrailingSeparator(folderIn);
    SetColumns({{57628, Qt::AlignLeft, 130},
                {57629, Qt::AlignHCenter, 60},
                {57630, Qt::AlignRight, 60},
                {57633, Qt::AlignLeft, 130},
                {57634, Qt::AlignLeft, 130},
                {57635, Qt::AlignLeft, 600}});
    m_folder = folder;
    if (!platform::EqualsNoCase(folder, m_musicFolder)) {
        QIcon up = m_source.upPicture.isNull() ? FolderIcon()
                                               : QIcon(QPixmap::fromImage(m_source.upPicture));
        AddRow({{kUpRow, kNoText, kNoText, kNoText, kNoText, folder}, up, folder});
    }
    if (m_combo) {
        m_combo->clear();
        m_combo->addItem(QString::fromStdString(LoadResString(57641)));
        m_combo->setCurrentIndex(0);
    }
    if (!m_source.rows)
        return;
    for (const FolderRow& item : m_source.rows(folder, kCategoryMusic)) {
        QIcon icon;
        if (item.folder)
            icon = item.picture.isNull() ? FolderIcon() : QIcon(QPixmap::fromImage(item.picture));
        else
            icon = MusicIcon(item.path);
        const std::string name = GetFileName(item.path);
        AddRow({{name, item.index, item.size, item.modified, item.properties,
                 WithoutTrailingSeparator(GetParentFolder(item.path))},
                icon, item.path});
        if (!item.folder && m_combo)
            m_combo->addItem(QString::fromStdString(name));
    }
}

std::string CMusicFileList::FolderOfRow(int row) const {
    if (row < 0 || row >= RowCount())
        return {};
    const std::string folder = CellText(row, 5);
    if (CellText(row, 0) == kUpRow)
        return WithoutTrailingSeparator(GetParentFolder(folder));
    return folder + "/" + CellText(row, 0);
}

void CMusicFileList::OpenRow(int row) {
    const std::string path = FolderOfRow(row);
    if (!path.empty() && FileAttrKind(path) == 1)
        Fill(path);
}

void CMusicFileList::OnCurrentRowChanged() {
    const int row = currentIndex().isValid() ? indexOfTopLevelItem(currentItem()) : -1;
    if (row < 0 || CellText(row, 0) == kUpRow)
        return;
    const std::string path = FolderOfRow(row);
    if (FileAttrKind(path) == 0)
        SelectMusic(CellText(row, 0));
}

bool CMusicFileList::SelectMusic(const std::string& name) {
    if (!m_combo)
        return false;
    const int found =
        m_combo->findText(QString::fromStdString(name), Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (found <= 0)
        return false;
    m_combo->setCurrentIndex(found);
    return true;
}

std::string CMusicFileList::ChosenMusic() const {
    if (!m_combo || m_combo->currentIndex() <= 0 || m_folder.empty())
        return {};
    return m_folder + "/" + m_combo->currentText().toStdString();
}
