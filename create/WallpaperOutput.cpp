/*
 * Turns a wallpaper request into the bitmap file. When the album page is asked for, the page image
 * is first made in a run folder that disappears on return. WallpaperStyleFor maps the dialog's
 * style ids.
 */
#include "create/WallpaperOutput.h"

#include "core/files/FileUtils.h"
#include "core/image/PageFileCompanions.h"
#include "core/image/PageImages.h"
#include "create/AlbumPageImage.h"
#include "create/OutputDestination.h"

// Each failure returns its own outcome before the bitmap is touched, so only Written leaves a file
// at the destination.
WallpaperOutcome WriteWallpaper(const WallpaperRequest& request, IMessageSink& sink) {
    if (FileAttrKind(request.picture) != 0)
        return WallpaperOutcome::NoPicture;
    std::string picture = request.picture;
    COutputRunFolder run;  // holds the page image and the model; gone on every way out
    if (request.albumPage) {
        std::string pageFile;
        if (!CompanionPagePath(request.picture, pageFile))
            return WallpaperOutcome::NoPageName;
        const std::optional<std::string> page = run.NewFile("qivphoto", ".jpg");
        if (!page)
            return WallpaperOutcome::NoPageImage;
        std::string model;
        // The model is made only when the companion page file is not there as a file; otherwise an
        // empty model goes to MakePageImage.
        if (FileAttrKind(pageFile) != 0 && request.makePageModel)
            model = request.makePageModel(run.Path());
        if (!MakePageImage(request.picture, pageFile, model, *page, sink))
            return WallpaperOutcome::NoPageImage;
        picture = *page;
    }
    if (!MakeWallpaperBmp(picture, request.destination, request.grey ? TRUE : FALSE, sink))
        return WallpaperOutcome::NoBitmap;
    return WallpaperOutcome::Written;
}

// Any other id, such as -1 from a group with no checked button, means fit.
platform::BackgroundStyle WallpaperStyleFor(int choice) {
    switch (choice) {
    case 1: return platform::BackgroundStyle::Tile;
    case 2: return platform::BackgroundStyle::Center;
    default: return platform::BackgroundStyle::Fit;
    }
}
