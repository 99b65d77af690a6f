#include "uninstall/TempFolderRemoval.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/files/FolderDelete.h"
#include "platform/FolderHold.h"
#include "platform/Paths.h"

namespace uninst {
std::vector<std::string> RemoveSuiteTempFolder() {
    std::vector<std::string> failures;
    const std::string folder = platform::TempFolderPath();
    // Without its trailing '/', which would have the link followed all the same.
    const std::string bare = folder.substr(0, folder.size() - 1);
    const int folderFd = open(bare.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    struct stat info {};
    if (folderFd < 0 || fstat(folderFd, &info) != 0 || info.st_uid != geteuid()) {
        if (folderFd >= 0)
            close(folderFd);
        return failures;
    }
    for (const std::string& name : FolderEntryNames(folderFd)) {
        const std::string path = folder + name;
        struct stat entry {};
        if (fstatat(folderFd, name.c_str(), &entry, AT_SYMLINK_NOFOLLOW) != 0)
            continue;
        if (!S_ISDIR(entry.st_mode)) {
            if (unlinkat(folderFd, name.c_str(), 0) != 0)
                failures.push_back(path);
            continue;
        }
        // Held for the removal, so that no program of the suite starts working in it meanwhile.
        const platform::FolderHold hold = platform::FolderHold::Take(path);
        if (hold.Held() && !DeleteFolderTree(path))
            failures.push_back(path);
    }
    close(folderFd);
    rmdir(bare.c_str());  // stays while a running program still holds a folder in it
    return failures;
}

}  // namespace uninst
