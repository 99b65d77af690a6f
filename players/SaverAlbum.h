#pragma once
// The album a screen saver program carries: its package is unpacked into a private folder of
// this run, and the saver's settings and pictures are read from there.

#include <string>
#include <vector>

#include "core/formats/ScreenSaverSettings.h"

namespace player {

struct SaverAlbum {
    std::string folder;                // the extraction folder, with its trailing '/'
    std::vector<std::string> pictures; // full paths in page order
    ScreenSaverSettings settings;
};

// Unpacks the album appended to `packagePath` (the saver's own file) into a new extraction
// folder. False when there is no album or it cannot be unpacked; no folder is left then.
bool UnpackSaverAlbum(const std::string& packagePath, SaverAlbum& album);

}  // namespace player
