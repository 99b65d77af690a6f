#pragma once
// CPhotoFileList: the Folder-Album's photo folders as a browsable list, from the root down. At
// the root it offers the working folders the user may open (the Photo Organizer folder, and
// the Photo Protector folder while the user is logged in to it); below, each folder's photos
// and sub-folders in the album's own order, with the photo columns of FillPhotoReportList.

#include "albumview/FolderBrowseList.h"

class CPhotoFileList : public CFolderBrowseList {
public:
    explicit CPhotoFileList(QWidget* parent = nullptr);

    // Sets the list up below the source's Folder-Album root and shows `folder`.
    void Init(const std::string& folder, FileListSource source);

private:
    std::vector<Column> Columns() const override;
    void FillItems(const std::string& folder) override;
};
