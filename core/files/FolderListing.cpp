/*
 * Reads a folder's entries one at a time and classifies each as a file, folder, linked folder or
 * other, skipping "." and "..". CFolderReader owns the open directory stream; ListFolder drains it
 * into a vector.
 */
#include "core/files/FolderListing.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cstring>

namespace {

EntryKind KindOf(int folderFd, const dirent& entry) {
    // The listing itself names plain files and folders on most file systems (as a status call
    // without following links would): a big album then costs no second call per entry.
    if (entry.d_type == DT_REG)
        return EntryKind::File;
    if (entry.d_type == DT_DIR)
        return EntryKind::Folder;
    const char* name = entry.d_name;
    struct stat status;
    if (fstatat(folderFd, name, &status, AT_SYMLINK_NOFOLLOW) != 0)
        return EntryKind::Other;
    if (S_ISDIR(status.st_mode))
        return EntryKind::Folder;
    if (S_ISREG(status.st_mode))
        return EntryKind::File;
    // Only links get a second status call, this time following the link; a broken link answers
    // Other.
    if (!S_ISLNK(status.st_mode) || fstatat(folderFd, name, &status, 0) != 0) {
        return EntryKind::Other;
    }
    if (S_ISDIR(status.st_mode))
        return EntryKind::LinkedFolder;
    // A link to a file is reported as a plain File, while a link to a folder gets its own kind,
    // LinkedFolder.
    return S_ISREG(status.st_mode) ? EntryKind::File : EntryKind::Other;
}

}  // namespace

// If opendir fails, m_dir is null and Next answers false at once.
CFolderReader::CFolderReader(const std::string& folder) : m_dir(opendir(folder.c_str())) {}

CFolderReader::~CFolderReader() {
    if (m_dir)
        closedir(m_dir);
}

bool CFolderReader::Next(FolderEntry& entry) {
    if (!m_dir)
        return false;
    while (const dirent* found = readdir(m_dir)) {
        if (strcmp(found->d_name, ".") == 0 || strcmp(found->d_name, "..") == 0)
            continue;
        entry.name = found->d_name;
        // dirfd makes the status calls relative to the open folder rather than to a path.
        entry.kind = KindOf(dirfd(m_dir), *found);
        return true;
    }
    return false;
}

// Entries are appended in readdir order, unsorted, and anything already in the vector is kept.
bool ListFolder(const std::string& folder, std::vector<FolderEntry>& entries) {
    CFolderReader reader(folder);
    if (!reader.IsOpen())
        return false;
    // One entry object is reused, since each call to Next overwrites both its name and its kind.
    FolderEntry entry;
    while (reader.Next(entry))
        entries.push_back(entry);
    return true;
}
