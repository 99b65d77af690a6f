/*
 * Takes the path's last name, trailing slashes dropped, and calls it hidden for a leading dot or a
 * matching line in the sibling .hidden.
 */
#include "platform/HiddenFiles.h"

#include <filesystem>
#include <fstream>

namespace platform {

bool IsHiddenPath(const std::string& path) {
    std::filesystem::path item(path);
    while (!item.empty() && !item.has_filename() && item.has_parent_path() && item != item.parent_path()) {
        item = item.parent_path();  // "folder/" names "folder"
    }
    const std::string name = item.filename().string();
    if (name.empty()) return false;
    if (name[0] == '.' && name != "." && name != "..") return true;
    // A missing .hidden leaves the stream failed, so the loop never runs.
    std::ifstream list(item.parent_path() / ".hidden");
    std::string line;
    while (std::getline(list, line)) {
        // Tolerates lines ending in CRLF.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line == name) return true;
    }
    return false;
}

}  // namespace platform
