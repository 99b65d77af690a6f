/*
 * Decides from a file's kind and extension whether a pasted list holds anything a folder category
 * would take, so the menus offer Paste only when something can arrive.
 */
#include "organizer/PasteFit.h"

#include "core/files/FileUtils.h"
#include "core/files/PathUtils.h"
#include "core/formats/MediaTypes.h"
#include "organizer/FileClipboard.h"
#include "organizer/FileItem.h"
#include "platform/CaseFold.h"

bool IsEjpFile(const std::string& path) {
    return FileAttrKind(path) == 0 && platform::EqualsNoCase(GetFileExtension(path), ".ejp");
}

bool FolderTakes(int category, const std::string& path) {
    if (FileFitsCategory(path, category))
        return true;
    // An .x9k file counts only for the two photo categories and only when it is a regular file;
    // the extension is compared without regard to case.
    return (category == kCategoryOrganizerPhotos || category == kCategoryProtectorPhotos) &&
           FileAttrKind(path) == 0 && platform::EqualsNoCase(GetFileExtension(path), ".x9k");
}

bool CanPasteInto(const QMimeData* data, int category) {
    // Only the accepted paths of the data are tested; the first fitting path ends the loop, and an
    // empty list gives false.
    for (const std::string& path : ReadFileMimeData(data).paths.accepted)
        if (FolderTakes(category, path) || (category == kCategoryProtectorPhotos && IsEjpFile(path)))
            return true;
    return false;
}
