#include "core/ui/ProtectorLeaving.h"

#include <sys/stat.h>

#include <cerrno>

#include <filesystem>

#include "core/files/FileUtils.h"
#include "core/files/FolderListing.h"
#include "core/files/PathUtils.h"
#include "core/formats/MediaTypes.h"

namespace {

// Whether the item is a photo, video or album page the Photo Protector's walk would lock, lying
// in the clear, or a folder holding one. Links are not entered: no transfer follows them.
bool HoldsPlainPhotos(const std::string& path) {
    struct stat status {};
    // A photo gone from its place is still the Photo Protector's when a program holds its
    // picture: the editor's, after a logout locked the file into its .ejp.
    if (lstat(path.c_str(), &status) != 0)
        return errno == ENOENT && IsProtectableFile(path);
    if (S_ISREG(status.st_mode))
        return IsProtectableFile(path);
    if (!S_ISDIR(status.st_mode))
        return false;
    std::vector<FolderEntry> entries;
    if (!ListFolder(path, entries))
        return false;
    for (const FolderEntry& entry : entries)
        if ((entry.kind == EntryKind::Folder || entry.kind == EntryKind::File) &&
            HoldsPlainPhotos(path + "/" + entry.name))
            return true;
    return false;
}

// The Photo Protector's own folder: the account may name it through a link to a folder
// elsewhere, and a folder holding that folder carries its photos while the link itself is
// never entered.
std::string ResolvedFolder(const std::string& folder) {
    std::error_code error;
    const std::filesystem::path resolved = std::filesystem::weakly_canonical(folder, error);
    return error ? folder : resolved.string();
}

}  // namespace

PlainLeaving PlainPhotosLeavingProtector(const std::vector<std::string>& sources, const std::string& destination,
                                         const std::string& protector) {
    PlainLeaving leaving;
    if (protector.empty() || IsWithinFolder(destination, protector))
        return leaving;
    const std::string protectorFolder = ResolvedFolder(protector);
    for (const std::string& source : sources) {
        const bool inside = IsWithinFolder(source, protector);
        // A folder holding the whole Photo Protector takes it out too.
        if ((inside && HoldsPlainPhotos(source)) ||
            (!inside && IsWithinFolder(protector, source) && HoldsPlainPhotos(protectorFolder)))
            leaving.items.push_back(source);
    }
    leaving.onePhoto = leaving.items.size() == 1 && FileAttrKind(leaving.items.front()) != 1;
    return leaving;
}
