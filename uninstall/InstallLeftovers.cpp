#include "uninstall/InstallLeftovers.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/files/FolderDelete.h"
#include "core/files/InstallManifest.h"

namespace uninst {
namespace {

bool IsFolderOfThisUser(const std::string& path) {
    struct stat info {};
    return lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == getuid();
}

// Removes `folder` when it holds `mark` and no install holds the mark; a folder that is not
// there is no failure, nor is one without the mark (it is not ours to remove).
void RemoveMarkedFolder(const std::string& folder, const char* mark,
                        std::vector<std::string>& failures) {
    if (!IsFolderOfThisUser(folder))
        return;
    const int fd = open((folder + "/" + mark).c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return;
    struct stat info {};
    const bool held = fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) ||
                      flock(fd, LOCK_EX | LOCK_NB) != 0;
    if (!held && !DeleteFolderTree(folder))
        failures.push_back(folder);
    close(fd);
}

}  // namespace

std::vector<std::string> RemoveInstallLeftovers(const std::string& programFolder) {
    std::string folder = programFolder;
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    const std::string beside = folder.substr(0, folder.find_last_of('/') + 1);
    std::vector<std::string> failures;
    if (beside.empty())
        return failures;
    RemoveMarkedFolder(beside + kInstallStagingFolder, kInstallStagingMark, failures);
    RemoveMarkedFolder(beside + kInstallReplacedFolder, kInstallReplacedMark, failures);
    return failures;
}

}  // namespace uninst
