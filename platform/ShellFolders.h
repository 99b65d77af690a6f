#pragma once
// The shell's special folders, named by their Windows ids, mapped onto the freedesktop layout:
// the desktop folders are the user's desktop, the program and start menus are the user's
// applications-menu folder.

#include <optional>
#include <string>

constexpr int CSIDL_DESKTOP = 0x0000;
constexpr int CSIDL_PROGRAMS = 0x0002;
constexpr int CSIDL_STARTMENU = 0x000b;
constexpr int CSIDL_DESKTOPDIRECTORY = 0x0010;
constexpr int CSIDL_COMMON_STARTMENU = 0x0016;
constexpr int CSIDL_COMMON_PROGRAMS = 0x0017;
constexpr int CSIDL_COMMON_DESKTOPDIRECTORY = 0x0019;

namespace platform {

// The folder's path without a trailing '/', not created; nothing for an id without a
// counterpart here.
std::optional<std::string> SpecialFolderPath(int csidl);

}  // namespace platform
