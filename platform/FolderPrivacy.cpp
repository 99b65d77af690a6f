/*
 * Reads the folder's mode with one stat and clears group and other bits from new modes
 * accordingly.
 */
#include "platform/FolderPrivacy.h"

#include <sys/stat.h>

namespace platform {

bool IsOwnerOnlyFolder(const std::string& folder) {
    // An empty name means the current folder; a failed stat answers false.
    struct stat status {};
    return stat(folder.empty() ? "." : folder.c_str(), &status) == 0 && S_ISDIR(status.st_mode) &&
           (status.st_mode & 077) == 0;
}

mode_t NewModeIn(const std::string& folder, mode_t wanted) {
    return IsOwnerOnlyFolder(folder) ? wanted & ~mode_t{077} : wanted;
}

}  // namespace platform
