#include "core/files/FileIdentity.h"

#include <sys/stat.h>

#include <filesystem>

std::optional<FileIdentity> IdentityOf(const std::string& path) {
    struct stat status;
    if (path.empty() || stat(path.c_str(), &status) != 0)
        return std::nullopt;
    return FileIdentity{status.st_dev, status.st_ino};
}

bool IsSameFile(const std::string& first, const std::string& second) {
    const auto firstId = IdentityOf(first);
    return firstId && firstId == IdentityOf(second);
}

FolderRelation RelationToFolder(const std::string& path, const std::string& folder) {
    const auto folderId = IdentityOf(folder);
    if (!folderId || path.empty())
        return FolderRelation::Elsewhere;
    // The existing part of the path is resolved through its links, the rest normalized as text;
    // walking up that form visits every folder the path really passes through.
    std::error_code error;
    std::filesystem::path resolved = std::filesystem::weakly_canonical(path, error);
    if (error)
        return FolderRelation::Elsewhere;
    if (resolved.has_relative_path() && !resolved.has_filename())
        resolved = resolved.parent_path();
    for (std::filesystem::path ancestor = resolved;; ancestor = ancestor.parent_path()) {
        if (IdentityOf(ancestor.string()) == folderId) {
            return ancestor == resolved ? FolderRelation::Same : FolderRelation::Below;
        }
        if (!ancestor.has_relative_path())
            break;
    }
    return FolderRelation::Elsewhere;
}
