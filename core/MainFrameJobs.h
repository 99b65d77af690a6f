#pragma once
// The two job blocks of the main frame's long jobs. A job's UI side fills its block before it
// starts the worker and leaves it alone until the worker has closed the "Processing!" window;
// one job of each kind runs at a time behind that modal window, so the blocks need no lock.
// They live for the whole process.

#include <cstdint>
#include <string>
#include <vector>

class QObject;

namespace zel {

// The album outputs' job: what the create handlers hand to their worker.
struct OutputJob {
    std::string text;
    std::vector<std::string> items;

    // Output types.
    static constexpr int kScreenSaver = 0, kAutorunCd = 1, kAlbumExe = 2, kEmailAlbum = 3;

    std::string archivePath;       // the album archive: the program folder's "$$$tmp"
    std::string outputPath;        // the program to write
    std::string passwordFilePath;  // empty, or the protected album's password file
    std::string pageModelPath;     // the screen saver's page model
    // Entries 0..4 the fixed page files, from 5 on the album's pages (page file or photo).
    std::vector<std::string> files;
    QObject* progressDialog = nullptr;  // the worker reports to it and closes it
    int outputType = 0;
    int albumPagesFlag = 0;             // screen saver only
    int photoWidth = 0, photoHeight = 0;  // the e-mail album's largest photo
    int quality = 0;                    // the e-mail album's JPEG quality
    int effect = 0, speed = 0;          // the e-mail album's page-turn parameter file numbers
};

// The photo search's job: the criteria (texts in lower case, date ranges only when their check
// is on), the files to test, and the hits the worker appends in candidate order.
struct SearchJob {
    int64_t modifiedFrom = 0, modifiedTo = 0;
    int64_t createdFrom = 0, createdTo = 0;
    int modifiedCheck = 0, createdCheck = 0;
    std::string description;
    std::string fileName;
    std::string keyword;
    std::vector<std::string> candidates;
    QObject* progressDialog = nullptr;  // the worker reports to it and closes it
    std::vector<std::string> results;
};

OutputJob& TheOutputJob();
SearchJob& TheSearchJob();

}  // namespace zel
