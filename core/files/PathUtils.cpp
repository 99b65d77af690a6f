/*
 * String helpers on '/'-separated paths, plus two that touch the file system: MakePathDirs creates
 * folders with mkdir, and IsWithinFolder resolves paths through std::filesystem.
 */
#include "core/files/PathUtils.h"

#include <strings.h>
#include <sys/stat.h>

#include <filesystem>

void TrimRightChars(std::string& text, char extra) {
    const auto isTrimmed = [extra](char c) {
        return c == '\n' || c == '\r' || c == ' ' || c == extra;
    };
    size_t length = text.size();
    while (length > 1 && isTrimmed(text[length - 1])) --length;
    text.resize(length);
}

std::string GetParentFolder(const std::string& path) {
    std::string trimmed = path;
    // Trailing separators go first, so "/a/b/" has the same parent as "/a/b"; "/" stays "/" and
    // gives "/" as its own parent.
    TrimRightChars(trimmed, '/');
    const size_t lastSeparator = trimmed.rfind('/');
    if (lastSeparator == std::string::npos)
        return {};
    return trimmed.substr(0, lastSeparator + 1);
}

std::string GetFileName(const std::string& path) {
    const size_t lastSeparator = path.rfind('/');
    return lastSeparator == std::string::npos ? path : path.substr(lastSeparator + 1);
}

std::string GetFileExtension(const std::string& path) {
    const std::string name = GetFileName(path);
    const size_t dot = name.rfind('.');
    // The dot is sought in the name only: ".bashrc" gives ".bashrc", and "a.b/c" gives an empty
    // extension.
    return dot == std::string::npos ? std::string() : name.substr(dot);
}

void MakePathDirs(const std::string& path) {
    // The root "/" at the start needs no creating; every later separator closes one folder.
    for (size_t i = 1; i < path.size(); ++i) {
        if (path[i] != '/')
            continue;
        if (path[i - 1] == '/')
            continue;  // doubled separator: the folder was just made
        // Mode 0777 is narrowed by the process umask; mkdir failing on an existing folder is
        // ignored.
        mkdir(path.substr(0, i).c_str(), 0777);
    }
}

bool IsJpegExt(const std::string& extension) {
    return strcasecmp(extension.c_str(), ".jpg") == 0 ||
           strcasecmp(extension.c_str(), ".jpeg") == 0;
}

bool IsTiffExt(const std::string& extension) {
    return strcasecmp(extension.c_str(), ".tif") == 0 ||
           strcasecmp(extension.c_str(), ".tiff") == 0;
}

bool IsTiffPath(const std::string& path) {
    return IsTiffExt(GetFileExtension(path));
}

bool IsWithinFolder(const std::string& path, const std::string& folder) {
    if (path.empty() || folder.empty())
        return false;
    std::error_code error;
    const std::filesystem::path base = std::filesystem::weakly_canonical(folder, error);
    if (error)
        return false;
    const std::filesystem::path relative = std::filesystem::weakly_canonical(path, error).lexically_relative(base);
    // A path equal to the folder gives ".", which is neither empty nor "..", so the folder itself
    // counts as within.
    return !error && !relative.empty() && *relative.begin() != "..";
}
