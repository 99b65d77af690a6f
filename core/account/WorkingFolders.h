#pragma once
// The three working folders of a Folder-Album: Photo Organizer, Photo Protector and Background
// Music. Their names on the disk are fixed when they are made and remembered beside the account
// record; a language file changes only the names the user reads (texts 57833-57835), never which
// folders hold the photos.

#include <string>
#include <vector>

class AccountRecord;

struct WorkingFolders {
    std::string organizer, protector, music;
};

// The folders of `root`. Each is the folder of the name remembered for it, there or not: the
// account's folder is never one found by a language's text. A Folder-Album made before the names
// were remembered has its folders found on the disk by their English name (every Folder-Album
// made before a language file knew it), then by the name in the loaded language; a folder that is
// neither yet is given the language's name. A link to a folder at the name is that folder.
WorkingFolders FindWorkingFolders(const AccountRecord& account, const std::string& root);

// The folders of `folders` that the account remembers and that are no folder now: renamed,
// moved or deleted while the program was not there to see it.
std::vector<std::string> RememberedFoldersGone(const AccountRecord& account,
                                               const WorkingFolders& folders);

// Remembers the folders' names, so that a later start under another language file finds them.
// False when the settings store could not be written.
bool RememberWorkingFolders(AccountRecord& account, const WorkingFolders& folders);
