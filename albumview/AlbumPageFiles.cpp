/*
 * Works out the files an album page is built from and the tooltip of a photo page.
 * AlbumPageFileName first asks CompanionPagePath for the page file's name and only otherwise swaps
 * the photo's extension; HasPageFile checks that name on disk. ResolveCoverPageFile looks beside
 * the album's first photo, then in the skin through the caller's extractor. PhotoPageTipText takes
 * its labels from string resources, with English text where a resource is empty.
 */
#include "albumview/AlbumPageFiles.h"

#include "core/files/FileUtils.h"
#include "core/files/PathUtils.h"
#include "core/files/ResString.h"
#include "core/image/PageFileCompanions.h"

namespace {

constexpr const char* kPageFileExtension = ".x9k";
constexpr uint32_t IDS_PAGE_INDEX = 57715;
constexpr uint32_t IDS_PAGE_PHOTO = 57716;
constexpr uint32_t IDS_PAGE_ALBUM_PAGE = 57717;

std::string PageText(uint32_t id, const char* english) {
    std::string text = LoadResString(id);
    // An empty resource string falls back to the English label passed in.
    return text.empty() ? std::string(english) : text;
}

bool IsExistingFile(const std::string& path) { return !path.empty() && FileAttrKind(path) == 0; }

}  // namespace

std::string AlbumPageFileName(const std::string& photoPath, bool& isTiff) {
    // `isTiff` is set here for every photo, before either naming rule is chosen.
    isTiff = IsTiffPath(photoPath);
    std::string pagePath;
    if (CompanionPagePath(photoPath, pagePath))
        return pagePath;
    // Photos of other kinds follow the JPEG rule.
    const std::string ext = GetFileExtension(photoPath);
    // Whatever GetFileExtension returns is cut off the end before ".x9k" goes on; a path with no
    // extension simply gains ".x9k".
    return photoPath.substr(0, photoPath.size() - ext.size()) + kPageFileExtension;
}

bool HasPageFile(const std::string& photoPath, bool& isTiff) {
    return IsExistingFile(AlbumPageFileName(photoPath, isTiff));
}

std::string ResolveCoverPageFile(int which, const std::string& firstPagePath,
                                 const std::string& coverTheme, const SkinExtractor& extract) {
    // Any `which` other than 0 or 1 answers empty before anything is looked up on disk.
    if (which != 0 && which != 1)
        return {};
    // Without a first photo there is no album folder to look in, so only the skin is tried.
    if (!firstPagePath.empty()) {
        const std::string own = GetParentFolder(firstPagePath) +
                                (which == 0 ? "qiv_cvpg" : "qiv_bkpg") + kPageFileExtension;
        if (IsExistingFile(own))
            return own;
    }
    const std::string folder = which == 0 ? "coverpg\\" : "backpg\\";
    // The album's theme is tried before the fixed "Snowy Day" theme. An empty theme or a missing
    // extractor skips that try, so with no extractor the answer is always empty.
    for (const std::string& theme : {coverTheme, std::string("Snowy Day")}) {
        if (theme.empty() || !extract)
            continue;
        // For the back cover and theme "Blue" the entry asked for is "backpg\\Blue.jpg".
        const std::string extracted = extract(folder + theme + ".jpg");
        if (IsExistingFile(extracted))
            return extracted;
    }
    return {};
}

std::string PhotoPageTipText(int index, const std::string& photoPath, bool showsPageFile,
                             bool isTiff) {
    const std::string indexLabel = PageText(IDS_PAGE_INDEX, "Index:");
    const std::string photoLabel = PageText(IDS_PAGE_PHOTO, "Photo:");
    const std::string name = GetFileName(photoPath);
    const std::string ext = GetFileExtension(name);
    const std::string stem = name.substr(0, name.size() - ext.size());
    // `index` is 0-based, so photo 0 reads as 1.
    const std::string number = std::to_string(index + 1);
    if (!showsPageFile)
        return indexLabel + " " + number + "\r\n" + photoLabel + " " + stem + ext;
    const std::string pageLabel = PageText(IDS_PAGE_ALBUM_PAGE, "Album Page:");
    // A TIFF page keeps the photo's extension: "p.tif" gives "p.tif.x9k", while "p.jpg" gives
    // "p.x9k".
    const std::string pageName = isTiff ? stem + ext + kPageFileExtension : stem + kPageFileExtension;
    return indexLabel + "  " + number + "\r\n" + photoLabel + "  " + stem + ext + "\r\n" +
           pageLabel + " " + pageName;
}
