/*
 * Accepts an ini as a hand-over only when it has the ini extension, sits directly in the program
 * folder, is itself a regular file rather than a link (lstat), parses as a FILESANDPOS block, and
 * names a background inside the scratch folder.
 */
#include "editor/document/HandOverTrust.h"

#include <sys/stat.h>

#include "core/files/PathUtils.h"
#include "core/formats/FilesAndPos.h"
#include "core/formats/SkinArchive.h"
#include "editor/document/QivImagerDoc.h"
#include "platform/Paths.h"

namespace {

// Strictly inside: the folder itself never matches, nor any path with "/../" or "/./" in it, and
// an empty folder matches nothing.
bool InsideFolder(const std::string& path, const std::string& folder) {
    return !folder.empty() && path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0 &&
           path.find("/../") == std::string::npos && path.find("/./") == std::string::npos;
}

}  // namespace

bool IsTrustedHandOver(const std::string& iniPath, const std::string& programFolder) {
    const std::string folder = platform::WithTrailingSeparator(programFolder);
    if (CQivImagerDoc::GetLowerExtension(iniPath) != "ini" || GetParentFolder(iniPath) != folder)
        return false;
    struct stat info {};
    if (lstat(iniPath.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
        return false;
    const std::optional<FilesAndPos> block = ReadFilesAndPosIni(iniPath);
    const std::string scratch =
        platform::WithTrailingSeparator(folder + CSkinArchive::kScratchFolderName);
    return block && InsideFolder(block->backgroundPath, scratch);
}
