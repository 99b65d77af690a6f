#pragma once
// The "hidden" attribute on Linux: a name that starts with "." or is listed in its folder's
// ".hidden" file (one name a line), as common file managers honour it.

#include <string>

namespace platform {

bool IsHiddenPath(const std::string& path);

}  // namespace platform
