#include "core/account/WorkingFolders.h"

#include <sys/stat.h>

#include <array>

#include "core/account/AccountRecord.h"
#include "core/files/ResString.h"

namespace {

struct Folder {
    const char* storedAs;  // the value of the account's key that remembers its name
    uint32_t textId;       // the name the user reads
    const char* english;   // the name every Folder-Album had before language files
    std::string WorkingFolders::*path;
};

const std::array<Folder, 3> kFolders{{
    {"orgfolder", 57833, "Photo Organizer", &WorkingFolders::organizer},
    {"protfolder", 57834, "Photo Protector", &WorkingFolders::protector},
    {"musicfolder", 57835, "Background Music", &WorkingFolders::music},
}};

// A name from a language file or the store becomes a path only as one plain folder name.
bool PlainName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos;
}

bool IsFolder(const std::string& path) {
    struct stat status {};
    return lstat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

std::string NameOf(const std::string& path) {
    return path.substr(path.find_last_of('/') + 1);
}

}  // namespace

WorkingFolders FindWorkingFolders(const AccountRecord& account, const std::string& root) {
    WorkingFolders found;
    for (const Folder& folder : kFolders) {
        const std::string remembered = account.StoredValue(folder.storedAs);
        const std::string shown = LoadResString(folder.textId);
        std::string name;
        for (const std::string& candidate : {remembered, std::string(folder.english), shown})
            if (PlainName(candidate) && IsFolder(root + "/" + candidate)) {
                name = candidate;
                break;
            }
        if (name.empty())
            name = PlainName(remembered) ? remembered : PlainName(shown) ? shown : folder.english;
        found.*folder.path = root + "/" + name;
    }
    return found;
}

bool RememberWorkingFolders(AccountRecord& account, const WorkingFolders& folders) {
    bool stored = true;
    for (const Folder& folder : kFolders) {
        const std::string name = NameOf(folders.*folder.path);
        if (account.StoredValue(folder.storedAs) != name)
            stored = account.StoreValue(folder.storedAs, name) && stored;
    }
    return stored;
}
