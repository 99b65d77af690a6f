/*
 * Builds what the preview boxes show from a PreviewRequest. The test hook runs first. The
 * description is read unless the mode is 0, and the photo object is always made. Mode 1 stops
 * there. Modes 0 and 2 go on: a regular page file beside the photo is drawn inset in the page box,
 * with its time and size kept, and the inside page comes from the skin archive.
 */
#include "organizer/PreviewPictures.h"

#include "albumview/DrawBmp.h"
#include "albumview/DrawJpeg.h"
#include "albumview/DrawTiff.h"
#include "core/files/MessageSink.h"
#include "core/files/PathUtils.h"
#include "core/formats/SkinArchive.h"
#include "core/image/PageFileCompanions.h"
#include "core/image/PhotoDescription.h"

#include <sys/stat.h>

#include <atomic>

namespace {

// Atomic because MakePreviewPictures loads it where it runs, while SetPreviewWorkHook may store it
// from elsewhere; null calls nothing.
std::atomic<void (*)(const std::string&)> g_hook{nullptr};

// Decoding failures of a preview are never shown: the box stays empty.
CSilentSink& PreviewSink() {
    static CSilentSink sink;
    return sink;
}

// TIFF paths get the TIFF drawer; every other path goes to the JPEG drawer, which is handed the
// silent sink.
std::unique_ptr<CDrawObj> MakePhotoObject(const std::string& path, const RECT& box) {
    if (IsTiffPath(path))
        return std::make_unique<CDrawTiff>(path, box);
    return std::make_unique<CDrawJpeg>(path, box, PreviewSink());
}

}  // namespace

PreviewPictures::PreviewPictures() = default;
PreviewPictures::~PreviewPictures() = default;
PreviewPictures::PreviewPictures(PreviewPictures&&) noexcept = default;
PreviewPictures& PreviewPictures::operator=(PreviewPictures&&) noexcept = default;

void SetPreviewWorkHook(void (*hook)(const std::string& photo)) { g_hook = hook; }

PreviewPictures MakePreviewPictures(const PreviewRequest& request) {
    if (auto hook = g_hook.load())
        hook(request.photo);
    PreviewPictures made;
    // Mode 0 reads no description. descriptionRead is true only when a description was read and it
    // is not empty, so an empty one counts as none.
    if (request.mode != 0)
        made.descriptionRead = ReadPhotoDescription(request.photo, made.description) && !made.description.empty();
    made.photo = MakePhotoObject(request.photo, request.photoBox);
    if (request.mode == 1)
        return made;
    std::string pagePath;
    struct stat status {};
    // A missing companion path, a failed stat or a path that is no regular file leaves pageFile
    // null and its time and size at 0.
    if (CompanionPagePath(request.photo, pagePath) && stat(pagePath.c_str(), &status) == 0 && S_ISREG(status.st_mode)) {
        const RECT& box = request.pageBox;
        // The page is inset 3 pixels left and right, 1 at the top and 3 at the bottom: a box
        // 0,0,200,150 gives 3,1,197,147.
        const RECT inset{box.left + 3, box.top + 1, box.right - 3, box.bottom - 3};
        made.pageFile = std::make_unique<CDrawJpeg>(pagePath, inset, PreviewSink());
        // Kept as stat saw them, so that a later stat can be compared against them to notice a
        // changed page file.
        made.pageFileTime = status.st_mtime;
        made.pageFileSize = status.st_size;
    }
    std::string background;
    // Theme "blue" asks the archive for "bkimage\inside\blue.bmp". Without a skin archive the name
    // stays empty, but the page back object is still made.
    if (request.skin)
        background = request.skin->ExtractSkinImage("bkimage\\inside\\" + request.insideTheme + ".bmp");
    made.pageBack = std::make_unique<CDrawBmp>(background, request.pageBox);
    return made;
}
