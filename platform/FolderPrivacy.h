#pragma once
// What a folder that lets in its owner alone holds stays private, wherever it is later copied or
// moved: files and folders made in such a folder get no permission bits for group or others.

#include <sys/types.h>

#include <string>

namespace platform {

// Whether nobody but its owner may enter `folder` (a folder without group and other bits).
bool IsOwnerOnlyFolder(const std::string& folder);

// The permission bits for a new file or folder made in `folder`: `wanted`, without the group and
// other bits when the folder lets in its owner alone.
mode_t NewModeIn(const std::string& folder, mode_t wanted);

}  // namespace platform
