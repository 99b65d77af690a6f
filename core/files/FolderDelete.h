#pragma once
// Deleting a whole folder tree, safely: links are removed, never followed; other file systems
// mounted inside the tree are left alone; "/", the home folder (and the folders holding it)
// and mount points are refused outright.

#include <string>
#include <vector>

// Deletes `folder` with everything in it. When the path itself is a link, only the link goes.
// Answers true when the folder is gone; failures are otherwise silent.
bool DeleteFolderTree(const std::string& folder);

// Whether `folder` is one that DeleteFolderTree refuses.
bool IsProtectedFolder(const std::string& folder);

// The names in the open folder but "." and "..", read through a descriptor of its own so that
// `folderFd` keeps its place; empty when it cannot be listed.
std::vector<std::string> FolderEntryNames(int folderFd);
