/*
 * Makes a photo's album page image: an existing page file is cropped to the output, otherwise the
 * photo is rendered onto the page model. ExistingPageFile returns the companion page path only
 * when it is found and FileAttrKind gives 0 for it.
 */
#include "create/AlbumPageImage.h"

#include "core/files/FileUtils.h"
#include "core/image/PageFileCompanions.h"
#include "core/image/PageImages.h"

BOOL MakePageImage(const std::string& photo, const std::string& pageFile,
                   const std::string& pageModel, const std::string& output, IMessageSink& sink) {
    if (!pageFile.empty() && FileAttrKind(pageFile) == 0)
        return CropPageImage(pageFile, output, sink);
    // A missing page model leaves nothing to render, so the result is FALSE and no output is made.
    if (pageModel.empty() || FileAttrKind(pageModel) != 0)
        return FALSE;
    return RenderPageJpeg(pageModel, photo, output, sink);
}

std::string ExistingPageFile(const std::string& photo) {
    std::string pageFile;
    if (!CompanionPagePath(photo, pageFile) || FileAttrKind(pageFile) != 0)
        return {};
    return pageFile;
}
