#include "protector/ProtectorFiles.h"

#include <sys/stat.h>

#include <vector>

#include "core/files/FolderListing.h"

namespace {

bool IsRegularFile(const std::string& path) {
    struct stat info {};
    return lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

}  // namespace

void ForEachProtectorFile(const std::string& folder,
                          const std::function<void(const std::string&, const std::string&)>& visit) {
    std::vector<FolderEntry> entries;
    if (!ListFolder(folder, entries))
        return;
    std::vector<std::string> subFolders;
    for (const FolderEntry& entry : entries) {
        const std::string path = folder + "/" + entry.name;
        if (entry.kind == EntryKind::Folder)
            subFolders.push_back(path);
        else if (entry.kind == EntryKind::File && IsRegularFile(path))
            visit(folder, entry.name);
    }
    for (const std::string& subFolder : subFolders)
        ForEachProtectorFile(subFolder, visit);
}
