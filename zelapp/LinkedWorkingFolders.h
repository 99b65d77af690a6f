#pragma once
// A working folder of the Folder-Album may be a link to a folder on another disk (the user keeps
// the Photo Protector's photos there). A move of the Folder-Album copies no link, so such a
// folder is carried as a link: the moved Folder-Album links to the same folder, and its photos
// stay the account's.

#include <string>
#include <vector>

class AccountRecord;

namespace zel {

struct LinkedWorkingFolder {
    std::string link;    // the working folder under the old root
    std::string target;  // the folder it leads to, as the moved link will lead
    std::string moved;   // its place under the new root
};

// The working folders of `oldRoot` that are links, each with where its moved link goes. A link
// that leads to no folder now, or whose place under `newRoot` is taken, cannot be carried:
// `refusal` then tells the user which and why, and the answer is empty.
std::vector<LinkedWorkingFolder> LinkedWorkingFolders(const AccountRecord& account, const std::string& oldRoot,
                                                      const std::string& newRoot, std::string& refusal);

// Makes the moved links; false (with `refusal` set, and those made removed again) when one
// could not be made.
bool CarryLinkedWorkingFolders(const std::vector<LinkedWorkingFolder>& linked, std::string& refusal);

}  // namespace zel
