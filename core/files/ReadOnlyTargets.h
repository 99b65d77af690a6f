#pragma once
// Files the suite replaces or extends on the user's behalf (a converted JPEG, a wallpaper, a
// photo's description) lose their read-only attribute first, as the suite always did: the owner
// gets the write permission back. Nothing happens for a missing path.

#include <string>

void ClearReadOnly(const std::string& path);
