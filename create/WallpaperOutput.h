#pragma once
// Writing the wallpaper bitmap: one photo of the album, or its album page image, as a 24-bit
// BMP of the picture's own size, in grey when asked. Runs on the UI thread inside the
// wallpaper dialog's OK.

#include <functional>
#include <string>

#include "platform/DesktopBackground.h"

class IMessageSink;

struct WallpaperRequest {
    std::string picture;      // the chosen photo
    std::string destination;  // the .bmp to write
    bool grey = true;
    bool albumPage = false;
    // Makes the page model in the given folder and answers its path (empty on failure); asked
    // only when a photo without a page file is to be shown as a page.
    std::function<std::string(const std::string& folder)> makePageModel;
};

enum class WallpaperOutcome {
    Written,
    NoPicture,       // the chosen row names no file
    NoPageName,      // an album page was asked for a photo type that has no page file
    NoPageImage,     // the page model or the page image could not be made
    NoBitmap,        // the bitmap could not be written
};

WallpaperOutcome WriteWallpaper(const WallpaperRequest& request, IMessageSink& sink);

// The desktop style for the dialog's style choice (0 fit, 1 tile, 2 centre).
platform::BackgroundStyle WallpaperStyleFor(int choice);
