#pragma once
// The folders below the tree's roots as the folder tree shows them, read from the disk in one
// walk, so that the walk runs on a worker and the tree is then built from it without a look at
// the disk: a Folder-Album of many folders never holds up the window.

#include <string>
#include <unordered_map>
#include <vector>

struct FolderTreeListing {
    // Per folder walked: the folders it holds (never links), those its order file names first
    // when the walk asked for that, then the others in listing order.
    std::unordered_map<std::string, std::vector<std::string>> subfolders;
    // Per folder walked below a root: its place in its parent's order file.
    std::unordered_map<std::string, int> orderIndex;

    bool Holds(const std::string& folder) const { return subfolders.count(folder) != 0; }
    const std::vector<std::string>& SubfoldersOf(const std::string& folder) const;
    int OrderIndexOf(const std::string& folder) const;
};

// True when `path` is a folder itself, never a link to one: the tree shows no links.
bool IsTreeFolder(const std::string& path);
// The name after the last '/', the whole path when it has none.
std::string LastPathComponent(const std::string& path);

// Adds `root` and every folder below it to `into`.
void ListFolderTree(const std::string& root, bool orderFileFirst, FolderTreeListing& into);
