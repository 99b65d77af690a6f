#pragma once
// Every regular file below the Photo Protector folder, for the looks a walk takes before and
// after it works: links are never followed, linked folders never entered.

#include <cstdint>
#include <functional>
#include <string>

// Calls `visit` with the folder, the name and the size of every regular file below `folder`, a
// folder's own files before its sub-folders. The size is the one read to tell the file regular,
// so a look that needs it does not ask the disk again.
using ProtectorFileVisit =
    std::function<void(const std::string& folder, const std::string& name, uint64_t size)>;
void ForEachProtectorFile(const std::string& folder, const ProtectorFileVisit& visit);
