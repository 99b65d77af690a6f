#include "core/files/RunFolderRemoval.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/files/FolderDelete.h"
#include "core/files/MarkedFileJournal.h"
#include "core/files/TempFolder.h"
#include "platform/FolderHold.h"

namespace {

// The place, opened without following a link, when it is this user's; -1 otherwise.
int OpenOwnPlace(const std::string& place) {
    std::string bare = place;
    while (bare.size() > 1 && bare.back() == '/')
        bare.pop_back();  // a trailing '/' would have a link followed all the same
    const int fd = open(bare.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    struct stat info {};
    if (fd >= 0 && (fstat(fd, &info) != 0 || info.st_uid != geteuid())) {
        close(fd);
        return -1;
    }
    return fd;
}

// A player of an older build holds only the marker inside its folder.
bool MarkerHeld(const std::string& folder) {
    const int fd = open((folder + "/" + kPlayerLiveMarker).c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool held = flock(fd, LOCK_EX | LOCK_NB) != 0;
    close(fd);
    return held;
}

enum class Left { kRemoved, kKept, kFailed };

Left RemoveLeftRunFolder(const std::string& folder) {
    // Held for the removal: a program that comes for the folder meanwhile finds it taken.
    const platform::FolderHold hold = platform::FolderHold::Take(folder);
    // A folder without the run's mark is the user's, whatever its name.
    if (!hold.Held() || !HasRunFolderMark(folder) || MarkerHeld(folder))
        return Left::kKept;
    // A killed run's journal is the only record of the marked files it left beside photos.
    RemoveJournaledFiles(folder);
    return DeleteFolderTree(folder) ? Left::kRemoved : Left::kFailed;
}

}  // namespace

int RemoveLeftRunFoldersIn(const std::string& place, const char* prefix, std::vector<std::string>* failures) {
    const int placeFd = OpenOwnPlace(place);
    if (placeFd < 0)
        return 0;
    const std::string base = place.ends_with('/') ? place : place + "/";
    int removed = 0;
    for (const std::string& name : FolderEntryNames(placeFd)) {
        if (prefix ? !name.starts_with(prefix) : !HasRunFolderPrefix(name))
            continue;
        switch (RemoveLeftRunFolder(base + name)) {
            case Left::kRemoved:
                ++removed;
                break;
            case Left::kFailed:
                if (failures)
                    failures->push_back(base + name);
                break;
            case Left::kKept:
                break;
        }
    }
    close(placeFd);
    return removed;
}

int RemoveLeftJournals() {
    int removed = 0;
    for (const std::string& place : MarkedFileJournalPlaces())
        removed += RemoveLeftRunFoldersIn(place, kJournalRunPrefix);
    return removed;
}

int RemoveLeftRunFolders() {
    int removed = 0;
    if (std::string temp; GetTempFolder(temp))
        removed += RemoveLeftRunFoldersIn(temp);
    // The journals live on a disk a restart keeps; an earlier version kept them in the temp folder.
    return removed + RemoveLeftRunFoldersIn(MarkedFileJournalPlace(), kJournalRunPrefix);
}
