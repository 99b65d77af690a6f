/*
 * Walks a folder tree without following links: each folder is listed once, its regular files go to
 * the visitor straight away, and its sub-folders are gathered and recursed into only after the
 * listing loop ends.
 */
#include "protector/ProtectorFiles.h"

#include <sys/stat.h>

#include <vector>

#include "core/files/FolderListing.h"

namespace {

// The file's size when it is a regular file itself (not a link to one).
bool IsRegularFile(const std::string& path, uint64_t& size) {
    struct stat info {};
    if (lstat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
        return false;
    size = static_cast<uint64_t>(info.st_size);
    return true;
}

}  // namespace

void ForEachProtectorFile(const std::string& folder, const ProtectorFileVisit& visit) {
    std::vector<FolderEntry> entries;
    // A folder that cannot be listed is skipped silently, along with its whole subtree.
    if (!ListFolder(folder, entries))
        return;
    std::vector<std::string> subFolders;
    for (const FolderEntry& entry : entries) {
        const std::string path = folder + "/" + entry.name;
        uint64_t size = 0;
        if (entry.kind == EntryKind::Folder)
            subFolders.push_back(path);
        else if (entry.kind == EntryKind::File && IsRegularFile(path, size))
            visit(folder, entry.name, size);
    }
    for (const std::string& subFolder : subFolders)
        ForEachProtectorFile(subFolder, visit);
}
