/*
 * Fills a folder-browse list from its source. At the top it shows the source's root rows as
 * folders, with empty report columns. Below the top it shows a folder's rows of the photo
 * category, where folders get their own picture and photos share one type icon.
 */
#include "albumview/PhotoFileList.h"

#include "core/files/PathUtils.h"
#include "core/formats/MediaTypes.h"

CPhotoFileList::CPhotoFileList(QWidget* parent) : CFolderBrowseList(parent) {}

void CPhotoFileList::Init(const std::string& folder, FileListSource source) {
    // The root is copied first: passing source.albumRoot beside std::move(source) could let the
    // move empty it before Browse reads it.
    const std::string root = source.albumRoot;
    Browse(root, std::move(source), folder);
}

std::vector<CFileReportList::Column> CPhotoFileList::Columns() const {
    return PhotoListColumns();
}

void CPhotoFileList::FillItems(const std::string& folder) {
    if (AtTop()) {
        // Without a root-row provider the top level stays empty.
        if (!Source().rootRows)
            return;
        for (const FolderRow& item : Source().rootRows())
            AddRow({{GetFileName(item.path), kNoReportText, kNoReportText, kNoReportText, kNoReportText, kNoReportText, folder},
                    FolderPicture(item.picture),
                    item.path});
        return;
    }
    if (!Source().rows)
        return;
    // Every photo shows the one picture of its kind; reading each file's type would cost more
    // than a folder of photos is worth here.
    const QIcon photo = TypeIcon("1.jpg");
    for (const FolderRow& item : Source().rows(folder, kCategoryOrganizerPhotos))
        AddRow({{GetFileName(item.path), item.index, item.size, item.modified, item.created,
                 item.properties, WithoutTrailingSeparator(GetParentFolder(item.path))},
                item.folder ? FolderPicture(item.picture) : photo,
                item.path});
}
