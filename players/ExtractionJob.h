#pragma once
// Unpacking the album of a player program: the album archive is copied out of the program's own
// package into the extraction folder and unzipped there, on a worker thread, while the GUI
// thread runs the progress window. The start-up fills the job, runs RunExtraction and reads the
// status once the window has closed.

#include <atomic>
#include <string>

#include "core/formats/AlbumPackage.h"

class CProcessingDlg;

namespace player {

// Name of the album archive inside the package and, while it is unzipped, in the folder.
constexpr char kAlbumArchiveName[] = "$$$tmp";

struct ExtractionJob {
    std::atomic<int> cancel{0};   // stops the worker between files; the start-up never sets it
    std::string archivePath;      // "<folder>$$$tmp"
    std::string extractionFolder; // with its trailing '/'
    ::CProcessingDlg* dialog = nullptr;  // the progress window the worker reports to
    int status = kAlbumPackageEmpty;  // until the worker reports
    int entryIndex = 0;               // the package entry that holds the album archive
    // The package to read: an open descriptor of it (the player's own file, opened once), else
    // the file at packagePath.
    int packageFd = -1;
    std::string packagePath;
    // The password of a protected album's archive; empty for an album without one.
    std::string archivePassword;
};

// Fills the job for folder (the archive path is derived from it).
void PrepareExtractionJob(ExtractionJob& job, const std::string& folder, int entryIndex);

// The worker: copies the archive entry out of the package and unzips it into the folder. On
// any failure it tells the user (in a box owned by the progress window), sets a status other
// than kAlbumPackageDone and removes the extraction folder, so that no half-unpacked album
// stays behind. Closing the window is left to the caller (the job worker does it).
int ExtractionThread(ExtractionJob* job);

// Runs the job's progress window modally with the worker behind it; answers the job's status.
int RunExtraction(ExtractionJob& job);

}  // namespace player
