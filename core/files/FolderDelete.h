#pragma once
// Deleting a whole folder tree, safely: links are removed, never followed; other file systems
// mounted inside the tree are left alone; "/", the home folder (and the folders holding it)
// and mount points are refused outright.

#include <string>

// Deletes `folder` with everything in it. When the path itself is a link, only the link goes.
// Answers true when the folder is gone; failures are otherwise silent.
bool DeleteFolderTree(const std::string& folder);

// Whether `folder` is one that DeleteFolderTree refuses.
bool IsProtectedFolder(const std::string& folder);
