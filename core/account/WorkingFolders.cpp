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

// A link to a folder at a working folder's name is that folder: a user keeps a large folder on
// another disk that way.
bool IsFolder(const std::string& path) {
    struct stat status {};
    return stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

// The folder's name: the one remembered, there or not; with none remembered (a Folder-Album of an
// older version), the English or the language's name found on the disk, else the language's.
std::string NameOf(const AccountRecord& account, const Folder& folder, const std::string& root) {
    const std::string remembered = account.StoredValue(folder.storedAs);
    if (PlainName(remembered))
        return remembered;
    const std::string shown = LoadResString(folder.textId);
    for (const std::string& candidate : {std::string(folder.english), shown})
        if (PlainName(candidate) && IsFolder(root + "/" + candidate))
            return candidate;
    return PlainName(shown) ? shown : folder.english;
}

std::string LastName(const std::string& path) {
    return path.substr(path.find_last_of('/') + 1);
}

}  // namespace

WorkingFolders FindWorkingFolders(const AccountRecord& account, const std::string& root) {
    WorkingFolders found;
    for (const Folder& folder : kFolders)
        found.*folder.path = root + "/" + NameOf(account, folder, root);
    return found;
}

std::vector<std::string> RememberedFoldersGone(const AccountRecord& account,
                                               const WorkingFolders& folders) {
    std::vector<std::string> gone;
    for (const Folder& folder : kFolders) {
        const std::string& path = folders.*folder.path;
        if (PlainName(account.StoredValue(folder.storedAs)) && !IsFolder(path))
            gone.push_back(path);
    }
    return gone;
}

bool RememberWorkingFolders(AccountRecord& account, const WorkingFolders& folders) {
    bool stored = true;
    for (const Folder& folder : kFolders) {
        const std::string name = LastName(folders.*folder.path);
        if (account.StoredValue(folder.storedAs) != name)
            stored = account.StoreValue(folder.storedAs, name) && stored;
    }
    return stored;
}
