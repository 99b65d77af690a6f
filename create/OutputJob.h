#pragma once
// The album outputs' job block. The main frame's Create handlers fill it before they start the
// worker and leave it alone until the worker has closed the "Processing!" window; one output
// runs at a time behind that modal window, so the block needs no lock. It lives for the whole
// process.

#include <string>
#include <vector>

class QObject;

namespace zel {

struct OutputJob {
    std::string text;
    std::vector<std::string> items;

    // Output types.
    static constexpr int kScreenSaver = 0, kAutorunCd = 1, kAlbumExe = 2, kEmailAlbum = 3;

    std::string archivePath;       // the album archive "$$$tmp" in the run's own folder
    std::string outputPath;        // the program to write
    // The player settings file the package list names, made for this run in its folder; empty:
    // the program folder's file as it is.
    std::string settingsFile;
    // The player's language file the album takes along (PlayerLanguageForAlbum); empty: none.
    std::string languageFile;
    std::string passwordFilePath;  // empty, or the protected album's password file
    // The protected album's password: the album archive's entries are encrypted with it, so
    // the photos cannot be read from the program without it. Emptied after the build.
    std::string archivePassword;
    std::string pageModelPath;     // the screen saver's page model
    // Entries 0..4 the fixed page files (made in the run's folder), from 5 on the album's pages
    // (page file or photo).
    std::vector<std::string> files;
    QObject* progressDialog = nullptr;  // the worker reports to it and closes it
    int outputType = 0;
    int albumPagesFlag = 0;             // screen saver only
    int photoWidth = 0, photoHeight = 0;  // the e-mail album's largest photo
    int quality = 0;                    // the e-mail album's JPEG quality
    int effect = 0, speed = 0;          // the e-mail album's page-turn parameter file numbers
};

OutputJob& TheOutputJob();

}  // namespace zel
