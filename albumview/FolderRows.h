#pragma once
// What the browsable file lists of the dialogs show of one folder: its items in the folder's
// own (Index) order with their column texts. The album's folder order belongs to the organizer
// above us, so the lists are handed a lister that reads it.

#include <QImage>

#include <functional>
#include <string>
#include <vector>

struct FolderRow {
    std::string path;  // full path of the file or sub-folder
    bool folder = false;
    QImage picture;    // a sub-folder's picture; null for files and where the skin has none
    std::string index;
    std::string size;
    std::string modified;
    std::string created;
    std::string properties;
};

// The items of `folder` that belong to the media category (photos 0, music 2), in order; empty
// when the folder cannot be listed.
using FolderRowLister = std::function<std::vector<FolderRow>(const std::string& folder, int category)>;

// What a browsable list needs from its owner.
struct FileListSource {
    FolderRowLister rows;
    QImage upPicture;  // the ".." row's picture
    // The photo list's top, the Folder-Album root, and the folders it offers there (path and
    // picture). Asked at every visit to the root: the Photo Protector folder is offered only
    // while the user is logged in, which can change while a dialog is open.
    std::string albumRoot;
    std::function<std::vector<FolderRow>()> rootRows;
};
