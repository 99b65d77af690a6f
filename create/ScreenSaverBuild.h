#pragma once
// The screen saver's package build, run on the "Processing!" window's worker: the settings file,
// one picture per page (the photo, a TIFF as JPEG, or the page image) and the page list go into
// the album archive, which is appended to a copy of the saver program. Everything is made in
// the run's own folder; the output takes its name only when complete.

#include <functional>
#include <string>
#include <vector>

struct ScreenSaverJob {
    std::vector<std::string> pages;  // the album's photos in album order
    bool albumPages = false;
    std::string pageModel;     // album pages only; may be empty (then only pages with a page file)
    std::string settingsFile;  // the selfexe.ini to pack
    std::string runFolder;     // the run's private folder
    std::string saverProgram;  // the saver program to copy
    std::string outputPath;
    std::function<void(const std::string& name)> progressStep;
};

struct ScreenSaverBuildResult {
    bool written = false;
    int pagesPacked = 0;
    std::vector<std::string> failed;  // files that could not be packed
};

ScreenSaverBuildResult ScreenSaverBuildThread(const ScreenSaverJob& job);
