#pragma once
// The three working folders of a Folder-Album: Photo Organizer, Photo Protector and Background
// Music. Their names on the disk are fixed when they are made and remembered beside the account
// record; a language file changes only the names the user reads (texts 57833-57835), never which
// folders hold the photos.

#include <string>

class AccountRecord;

struct WorkingFolders {
    std::string organizer, protector, music;
};

// The folders of `root`. Each is the first folder of these names that is there: the name
// remembered for it, its English name (every Folder-Album made before a language file knew
// it), its name in the loaded language. A folder that is none of them yet is given the name
// remembered for it, else the language's.
WorkingFolders FindWorkingFolders(const AccountRecord& account, const std::string& root);

// Remembers the folders' names, so that a later start under another language file finds them.
// False when the settings store could not be written.
bool RememberWorkingFolders(AccountRecord& account, const WorkingFolders& folders);
