/*
 * Decides which sources of a copy would carry clear photos out of the Photo Protector folder, then
 * asks the user about them. PlainCopyOutOfProtector walks the sources through the recursive
 * HoldsPlainPhotos and marks a lone photo file. ConfirmPlainCopyOut then picks the single-photo
 * question or the general one from that result.
 */
#include "organizer/ProtectorCopyOut.h"

#include "core/files/FileUtils.h"
#include "core/files/FolderListing.h"
#include "core/files/PathUtils.h"
#include "core/files/ResString.h"
#include "core/formats/MediaTypes.h"
#include "core/ui/ProtectorQuestion.h"
#include "organizer/OrganizerStrings.h"
#include "organizer/PasteFit.h"

#include <sys/stat.h>

namespace {

// Whether the item is a photo, video or album page in the clear, or a folder holding one. Links
// are not entered: the copy skips them.
bool HoldsPlainPhotos(const std::string& path) {
    struct stat status {};
    // lstat rather than stat, so a link is seen as a link and answered false instead of being
    // followed.
    if (lstat(path.c_str(), &status) != 0)
        return false;
    if (S_ISREG(status.st_mode))
        return FolderTakes(kCategoryProtectorPhotos, path);
    if (!S_ISDIR(status.st_mode))
        return false;
    std::vector<FolderEntry> entries;
    if (!ListFolder(path, entries))
        return false;
    // The walk stops at the first hit; entries that are neither folder nor file are skipped.
    for (const FolderEntry& entry : entries)
        if ((entry.kind == EntryKind::Folder || entry.kind == EntryKind::File) &&
            HoldsPlainPhotos(path + "/" + entry.name))
            return true;
    return false;
}

}  // namespace

PlainCopyOut PlainCopyOutOfProtector(const std::vector<std::string>& sources, const std::string& destination,
                                     const std::string& protector) {
    PlainCopyOut copy;
    // No protector folder, or a destination inside it, leaves the copy within the protector, so
    // nothing is listed.
    if (protector.empty() || IsWithinFolder(destination, protector))
        return copy;
    for (const std::string& source : sources) {
        // A folder holding the whole Photo Protector takes it out too.
        const bool inside = IsWithinFolder(source, protector);
        // A source inside the protector counts when it holds clear photos. A source outside it
        // counts only when it contains the protector folder and that folder holds them.
        if ((inside && HoldsPlainPhotos(source)) ||
            (!inside && IsWithinFolder(protector, source) && HoldsPlainPhotos(protector)))
            copy.items.push_back(source);
    }
    // FileAttrKind 0 is a file, so onePhoto holds only for exactly one listed item that is a file.
    copy.onePhoto = copy.items.size() == 1 && FileAttrKind(copy.items.front()) == 0;
    return copy;
}

bool ConfirmPlainCopyOut(QWidget* owner, const PlainCopyOut& copy) {
    zel::RegisterOrganizerStrings();
    const std::string name = LoadResString(zel::IDS_PROTECTOR_COPY_NAME);
    return copy.onePhoto ? zel::ConfirmPlainProtectorPhoto(owner, name) : zel::ConfirmPlainProtectorOutput(owner, name);
}
