#include "uninstall/InstallLeftovers.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "core/files/FolderDelete.h"
#include "core/files/InstallManifest.h"

namespace uninst {
namespace {

bool IsFolderOfThisUser(const std::string& path) {
    struct stat info {};
    return lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == getuid();
}

// A mark install.sh wrote, opened to be taken: -1 when it is not there as a regular file.
int OpenMark(int folderFd, const std::string& name) {
    const int fd = openat(folderFd, name.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    struct stat info {};
    if (fd >= 0 && (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode))) {
        close(fd);
        return -1;
    }
    return fd;
}

// A running install.sh holds the mark of the folder it is putting together.
bool Held(int markFd) { return flock(markFd, LOCK_EX | LOCK_NB) != 0; }

// Whether an install.sh runs beside `beside` (the folder that holds the program folder).
bool AnInstallRuns(const std::string& beside) {
    const int folder = open((beside + kInstallStagingFolder).c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (folder < 0)
        return false;
    const int mark = OpenMark(folder, kInstallStagingMark);
    const bool runs = mark >= 0 && Held(mark);
    if (mark >= 0)
        close(mark);
    close(folder);
    return runs;
}

// Removes `folder` when it holds `mark` and no install holds the mark; a folder that is not
// there is no failure, nor is one without the mark (it is not ours to remove).
void RemoveMarkedFolder(const std::string& folder, const char* mark,
                        std::vector<std::string>& failures) {
    if (!IsFolderOfThisUser(folder))
        return;
    const int fd = OpenMark(AT_FDCWD, folder + "/" + mark);
    if (fd < 0)
        return;
    if (!Held(fd) && !DeleteFolderTree(folder))
        failures.push_back(folder);
    close(fd);
}

std::string FolderBeside(const std::string& programFolder) {
    std::string folder = programFolder;
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    return folder.substr(0, folder.find_last_of('/') + 1);
}

}  // namespace

void RemoveLeftInstallMarks(int folderFd, const std::string& programFolder) {
    // The stage mark stays while the install that switched to this folder still runs; the mark
    // of an installation about to be set aside, while any install runs.
    const int stage = OpenMark(folderFd, kInstallStagingMark);
    const bool installing = (stage >= 0 && Held(stage)) || AnInstallRuns(FolderBeside(programFolder));
    if (!installing) {
        unlinkat(folderFd, kInstallStagingMark, 0);
        unlinkat(folderFd, kInstallReplacedMark, 0);
    }
    if (stage >= 0)
        close(stage);
}

namespace {

// install.sh's scratch folders in the temp folder ("$TMPDIR", else /tmp).
void RemoveInstallScratchFolders(std::vector<std::string>& failures) {
    const char* temp = std::getenv("TMPDIR");
    const std::string folder = temp && temp[0] == '/' ? temp : "/tmp";
    const size_t nameLength = std::strlen(kInstallScratchPrefix) + 6;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        const std::string name = entry.path().filename().string();
        if (name.size() == nameLength && name.starts_with(kInstallScratchPrefix))
            RemoveMarkedFolder(entry.path().string(), kInstallScratchMark, failures);
    }
}

}  // namespace

std::vector<std::string> RemoveInstallLeftovers(const std::string& programFolder) {
    const std::string beside = FolderBeside(programFolder);
    std::vector<std::string> failures;
    RemoveInstallScratchFolders(failures);
    if (beside.empty())
        return failures;
    RemoveMarkedFolder(beside + kInstallStagingFolder, kInstallStagingMark, failures);
    RemoveMarkedFolder(beside + kInstallReplacedFolder, kInstallReplacedMark, failures);
    return failures;
}

}  // namespace uninst
