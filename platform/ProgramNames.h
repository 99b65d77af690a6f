#pragma once
// The suite names its own programs and libraries the Windows way ("ZELCab.exe", "QIVIdle.dll");
// this one table maps each such name to the file built here, so no caller spells a file name.

#include <optional>
#include <string>
#include <string_view>

namespace platform {

// The file name built here for a Windows name of the suite's own ("ZELCab.exe" -> "zelcab",
// "ZELCtrl.dll" -> "libzelctrl.so"), looked up without regard to case; nothing for other names.
std::optional<std::string> OwnFileName(std::string_view windowsName);

// The same file's full path in the program folder.
std::optional<std::string> OwnFilePath(std::string_view windowsName);

}  // namespace platform
