/*
 * Walks a folder tree once and records, for each folder reached, its subfolders, plus each
 * subfolder's place in its parent's order file, so the folder tree can be built from memory.
 * ListFolderTree recurses depth first. OrderIndexOf reads the disk only for a folder the walk
 * never reached.
 */
#include "organizer/FolderTreeListing.h"

#include "core/files/FolderListing.h"
#include "organizer/ZeldeskIni.h"

#include <sys/stat.h>

#include <algorithm>

bool IsTreeFolder(const std::string& path) {
    struct stat status {};
    // lstat describes a link itself, not its target, so a link to a folder answers false.
    return lstat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

std::string LastPathComponent(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

const std::vector<std::string>& FolderTreeListing::SubfoldersOf(const std::string& folder) const {
    // A function-local static empty list lets a folder that was never walked get a reference that
    // stays valid after the call.
    static const std::vector<std::string> none;
    const auto found = subfolders.find(folder);
    return found == subfolders.end() ? none : found->second;
}

int FolderTreeListing::OrderIndexOf(const std::string& folder) const {
    const auto found = orderIndex.find(folder);
    if (found != orderIndex.end())
        return found->second;
    // A folder outside the walk has its index read now from its parent's order file: "/a/b" asks
    // "/a" for "b", and "/x" or a name without '/' asks an empty parent.
    const size_t slash = folder.find_last_of('/');
    return ReadFolderIndex(slash == std::string::npos ? std::string() : folder.substr(0, slash), LastPathComponent(folder));
}

void ListFolderTree(const std::string& root, bool orderFileFirst, FolderTreeListing& into) {
    std::vector<std::string> names;
    // The order file's names count only while they are real folders now, so a listed name that has
    // since gone or become a link drops out.
    if (orderFileFirst)
        for (const std::string& name : ReadOrderedNames(root))
            if (IsTreeFolder(root + "/" + name))
                names.push_back(name);
    std::vector<FolderEntry> entries;
    if (ListFolder(root, entries))
        for (const FolderEntry& entry : entries)
            if (entry.kind == EntryKind::Folder && std::find(names.begin(), names.end(), entry.name) == names.end())
                names.push_back(entry.name);
    for (const std::string& name : names) {
        const std::string path = root + "/" + name;
        into.orderIndex[path] = ReadFolderIndex(root, name);
        ListFolderTree(path, orderFileFirst, into);
    }
    // Moved in only after the loop, which still reads `names`; a folder that cannot be listed
    // still gets an entry with the order file's folders, if any.
    into.subfolders[root] = std::move(names);
}
