#pragma once
// What the file list's row sync reads from the disk: the folder's entries and the status of
// each row's file. Read from plain values, on any thread, so that a worker can read it while
// the window paints; the list then applies it without asking the disk again.

#include "organizer/FolderContents.h"

#include <sys/stat.h>

#include <ctime>
#include <string>
#include <unordered_map>
#include <vector>

struct RowStatus {
    int kind = -1;  // FileAttrKind: -1 gone, 0 file, 1 folder
    bool stated = false;
    time_t modified = 0;
    int64_t size = -1;
    std::string pageText;  // CFileItem::GetPageFileText
    struct stat status {};  // as read, when stated
};

struct RowSyncAsk {
    std::string folder;
    int category = 0;
    std::vector<std::string> paths;  // the rows' files
};

struct RowSyncLook {
    CFolderContents::Listing listing;
    // The rows' files, and the folder's entries that are no row (a photo that came, a page file).
    std::unordered_map<std::string, RowStatus> rows;
};

RowSyncLook LookForRowSync(const RowSyncAsk& ask);
