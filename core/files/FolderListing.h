#pragma once
// One level of a folder, with each entry's kind taken without following links first.

#include <string>
#include <vector>

#include <dirent.h>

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

// The entries of a folder one at a time, for a look that may stop early: what it never asks
// for is never read from the disk.
class CFolderReader {
public:
    explicit CFolderReader(const std::string& folder);
    ~CFolderReader();
    CFolderReader(const CFolderReader&) = delete;
    CFolderReader& operator=(const CFolderReader&) = delete;

    // False when the folder cannot be read.
    bool IsOpen() const { return m_dir != nullptr; }
    // The next entry (never "." or ".."); false after the last one.
    bool Next(FolderEntry& entry);

private:
    DIR* m_dir;
};
