#pragma once
// One level of a folder, with each entry's kind taken without following links first.

#include <string>
#include <vector>

enum class EntryKind {
    File,          // a file, or a link to one
    Folder,        // a real folder
    LinkedFolder,  // a link to a folder: walks never enter it, so no tree is visited twice
    Other          // pipes, sockets, devices, dangling links
};

struct FolderEntry {
    std::string name;
    EntryKind kind;
};

// The entries of `folder` (without "." and ".."); false when the folder cannot be read.
bool ListFolder(const std::string& folder, std::vector<FolderEntry>& entries);
