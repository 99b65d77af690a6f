#pragma once
// The user's own data and settings folders of the freedesktop layout, where per-user
// installations keep their menu entries, file types, icons and preferences.

#include <string>

namespace platform {

// "$XDG_DATA_HOME" and "$XDG_CONFIG_HOME", with their defaults "$HOME/.local/share" and
// "$HOME/.config", without a trailing '/'.
std::string DataHomeFolder();
std::string ConfigHomeFolder();

}  // namespace platform
