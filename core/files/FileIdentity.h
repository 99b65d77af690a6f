#pragma once
// Which file a path names, by device and inode: the only test of "the same file" that sees
// through other spellings ("a/./b", "a//b", a linked folder) and links.

#include <sys/types.h>
#include <optional>
#include <string>

struct FileIdentity {
    dev_t device = 0;
    ino_t inode = 0;
    bool operator==(const FileIdentity&) const = default;
};

// The identity of what the path names (links followed); none when it does not exist.
std::optional<FileIdentity> IdentityOf(const std::string& path);

// Whether both paths exist and name the same file or folder.
bool IsSameFile(const std::string& first, const std::string& second);

// Where `path` lies relative to `folder`: the folder itself, somewhere below it, or neither.
// Parts of `path` that do not exist yet count as the folders they will become.
enum class FolderRelation { Elsewhere, Same, Below };
FolderRelation RelationToFolder(const std::string& path, const std::string& folder);
