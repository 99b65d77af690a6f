#pragma once
// Every regular file below the Photo Protector folder, for the looks a walk takes before and
// after it works: links are never followed, linked folders never entered.

#include <functional>
#include <string>

// Calls `visit` with the folder and the name of every regular file below `folder`, a folder's
// own files before its sub-folders.
void ForEachProtectorFile(const std::string& folder,
                          const std::function<void(const std::string& folder, const std::string& name)>& visit);
