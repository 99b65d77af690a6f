#include "uninstall/TempFolderRemoval.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/files/FolderDelete.h"
#include "core/files/LogFile.h"
#include "core/files/MarkedFileJournal.h"
#include "core/files/TempFolder.h"
#include "platform/FolderHold.h"
#include "platform/Paths.h"

namespace uninst {
namespace {

// The folder, opened without following a link, when it is this user's; -1 otherwise.
int OpenOwnFolder(const std::string& folder) {
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    struct stat info {};
    if (fd >= 0 && (fstat(fd, &info) != 0 || info.st_uid != geteuid())) {
        close(fd);
        return -1;
    }
    return fd;
}

// The logs go when their bytes show them ours; their folders only when nothing else is in them.
void RemoveLogs(const std::string& folder, std::vector<std::string>& failures) {
    for (const char* name : {"zel_log/zelapp.log", "qiv_log/qivapp.log"}) {
        const std::string log = folder + name;
        if (IsSuiteLogFile(log) && unlink(log.c_str()) != 0)
            failures.push_back(log);
        rmdir(log.substr(0, log.rfind('/')).c_str());
    }
}

// Empties one place of the temp folder of what the suite made, when the place is this user's.
void RemoveSuiteFilesIn(const std::string& folder, std::vector<std::string>& failures) {
    // Without its trailing '/', which would have a link followed all the same.
    const std::string bare = folder.substr(0, folder.size() - 1);
    const int folderFd = OpenOwnFolder(bare);
    if (folderFd < 0)
        return;
    for (const std::string& name : FolderEntryNames(folderFd)) {
        if (!HasRunFolderPrefix(name))
            continue;
        const std::string path = folder + name;
        // Held for the removal, so that no program of the suite starts working in it meanwhile.
        const platform::FolderHold hold = platform::FolderHold::Take(path);
        if (!hold.Held() || !HasRunFolderMark(path))
            continue;
        // A killed run's journal is the only record of the marked files it left beside photos.
        RemoveJournaledFiles(path);
        if (!DeleteFolderTree(path))
            failures.push_back(path);
    }
    close(folderFd);
    RemoveLogs(folder, failures);
    rmdir(bare.c_str());  // stays while it holds what the user keeps there, or a running program's folder
}

}  // namespace

std::vector<std::string> RemoveSuiteTempFolder() {
    std::vector<std::string> failures;
    // Each place the suite may have used: another user may have held the usual name for a while.
    for (const std::string& folder : platform::TempFolderPlaces())
        RemoveSuiteFilesIn(folder, failures);
    return failures;
}

}  // namespace uninst
