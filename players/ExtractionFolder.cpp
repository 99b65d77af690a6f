#include "players/ExtractionFolder.h"

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

#include "core/files/FolderDelete.h"
#include "core/files/TempFolder.h"
#include "core/files/TextHelpers.h"

namespace player {
namespace {
constexpr char kFolderPrefix[] = "zeltmp0";
}

bool FindFreeTempFolder(std::string& out) {
    out.clear();
    std::string temp;
    if (!GetTempFolder(temp))
        return false;
    for (int i = 0; i < kExtractionFolderTries; ++i) {
        const std::string candidate = temp + kFolderPrefix + std::to_string(i);
        rmdir(candidate.c_str());  // only an empty leftover goes
        // Creating is the test for "free": no other run can take the same name in between.
        if (mkdir(candidate.c_str(), 0700) == 0) {
            out = candidate + "/";
            return true;
        }
        if (errno != EEXIST)
            return false;
    }
    return false;
}

void RemoveExtractionFolder(const std::string& folder) {
    if (ContainsNoCase(folder, kFolderPrefix))
        DeleteFolderTree(folder);
}

}  // namespace player
