#include "zelapp/LeftRunFolders.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <vector>

#include "core/files/FolderDelete.h"
#include "core/files/MarkedFileJournal.h"
#include "core/files/TempFolder.h"
#include "platform/FolderHold.h"

namespace zel {
namespace {

// A player of an older build holds only the marker inside its folder.
bool MarkerHeld(const std::string& folder) {
    const int fd = open((folder + "/" + kPlayerLiveMarker).c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool held = flock(fd, LOCK_EX | LOCK_NB) != 0;
    close(fd);
    return held;
}

std::vector<std::string> RunFolderNames(const std::string& temp) {
    std::vector<std::string> names;
    DIR* listing = opendir(temp.c_str());
    if (!listing)
        return names;
    while (const dirent* entry = readdir(listing))
        if (entry->d_type == DT_DIR || entry->d_type == DT_UNKNOWN)
            if (HasRunFolderPrefix(entry->d_name))
                names.emplace_back(entry->d_name);
    closedir(listing);
    return names;
}

}  // namespace

int RemoveLeftRunFolders() {
    std::string temp;
    if (!GetTempFolder(temp))
        return 0;
    int removed = 0;
    for (const std::string& name : RunFolderNames(temp)) {
        const std::string folder = temp + name;
        // Held for the removal: a program that comes for the folder meanwhile finds it taken.
        const platform::FolderHold hold = platform::FolderHold::Take(folder);
        // A folder without the run's mark is the user's, whatever its name.
        if (!hold.Held() || !HasRunFolderMark(folder) || MarkerHeld(folder))
            continue;
        // A journal first: the marked files its run named beside the user's photos go with it.
        RemoveJournaledFiles(folder);
        removed += DeleteFolderTree(folder) ? 1 : 0;
    }
    return removed;
}

}  // namespace zel
