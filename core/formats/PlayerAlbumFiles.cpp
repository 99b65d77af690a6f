/*
 * Joins folder and name, inserting '/' only for a non-empty folder lacking one.
 */
#include "core/formats/PlayerAlbumFiles.h"

std::string PathInFolder(const std::string& folder, const std::string& name) {
    if (folder.empty() || folder.back() == '/')
        return folder + name;
    return folder + "/" + name;
}
