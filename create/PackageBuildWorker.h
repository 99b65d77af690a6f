#pragma once
// The worker behind the "Processing!" window that turns an album into a self-playing program:
// it packs the package list's files, the player's language file the job names, the fixed page files, the album's pages and photos and
// last the page list "userdata.dat" into the album archive "$$$tmp", then appends the password
// file (first, for a protected album) and that archive to a copy of the output type's player;
// the player's language file goes in the clear right behind the player as well, so that the
// album speaks it before the archive is open (AlbumPackageLanguage.h).
//
// The worker never changes the process's current folder: every archive entry is added relative
// to a base folder the worker names (the program folder, the skin scratch folder, the folder of
// a page, the conversion folder), which gives the same entry names.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class CSkinArchive;
class IMessageSink;

namespace zel {
struct OutputJob;
}

// The warning shown for a list line, a skin entry or the page list that could not be packed
// (with the caption "Warning!"); the build goes on.
std::string FailToCompressText(const std::string& name);

// The package file list of an output type: "minidata.dat" for the e-mail album, else "qivdata.dat".
const char* PackageListName(int outputType);

// The player program of an output type, by its Windows name; nothing for the screen saver.
std::optional<std::string> PlayerProgramName(int outputType);

// A list line without its trailing line end and blanks; empty lines are skipped by the caller.
std::string TrimPackageListLine(std::string line);

// Whether a list line names an entry of the skin archive (it begins, without regard to case,
// with "bkimage", "flip" or "pocketreel" followed by a separator).
bool IsSkinListLine(const std::string& line);

// The e-mail album's sizes derived from its largest photo size.
struct EmailPackageSizes {
    int bodyWidth, bodyHeight;  // the resized "bkimage/bkbody1.bmp"
    int pageWidth, pageHeight;  // the box album page files are fitted into
};
EmailPackageSizes EmailPackageSizesFor(int photoWidth, int photoHeight);

// The two page-turn parameter files of an effect and speed ("flip/qiv<e><s>1.ini", "...2.ini").
std::string FlipParameterEntry(int effect, int speed, int last);

// The bytes an album program or CD program (types 1 and 2) of these job files surely takes at
// its destination, known before anything is made: the player, the album's page files, which go
// in as they are, and the package's spare. It errs low on purpose, since a disk refused with it
// could never have held the program: photos go in scaled down to the player's screen, often a
// tenth of their size, and are left out, and pages count half, since their JPEG data hardly
// shrinks in the archive. The exact room is checked again once the archive is packed.
uint64_t AlbumProgramLeastBytes(int outputType, const std::vector<std::string>& jobFiles);

// How the worker reaches the user interface; both hooks are optional.
struct PackageBuildHooks {
    // One step of the "Processing!" bar per file added, with the file's path as the text.
    std::function<void(const std::string& path)> progressStep;
    // The replace question for the second page-turn parameter file; without it the answer is Yes.
    std::function<bool(const std::string& text, const std::string& caption)> askYesNo;
    // The ZIP layer's lines for the suite's log ("ZIP: ...").
    std::function<void(const std::string& line)> log;
    // The free bytes where the program goes; without it, the file system's own answer.
    std::function<uint64_t(const std::string& destination)> freeBytes;
};

// How a run ended.
enum class PackageBuildOutcome {
    NoPackageList,    // the package file list could not be read: nothing written
    NoPageList,       // "userdata.dat" could not be started: nothing written
    NoBuildFolder,    // no conversion folder: nothing written
    NoArchive,        // the album archive was not written: nothing written
    NoEncryption,     // the archive of a protected album cannot be encrypted: nothing written
    NoPlayer,         // the output type has no player program here: nothing written
    NoRoom,           // the destination has no room for the program: nothing written
    Built,            // the package writer ran; its code is in buildCode
};

struct PackageBuildResult {
    PackageBuildOutcome outcome = PackageBuildOutcome::NoPackageList;
    int buildCode = 0;  // CAlbumPackage::Build's code when outcome is Built
    std::string reason; // the system's reason when the program could not be written
    int pagesPacked = 0;
};

// One run of the worker for the job (types 1 to 3), with the program folder's skin archive.
// The run's own files (the page list, the converted copies) are made in the folder of the
// job's archive path, the run's private folder, which the caller removes afterwards.
// "Fail to compress" warnings go to `warnings`; a page or photo that cannot be converted or
// added is left out silently. The caller closes the "Processing!" window afterwards.
PackageBuildResult AlbumPackageBuildThread(const zel::OutputJob& job, CSkinArchive& skin,
                                           IMessageSink& warnings, const PackageBuildHooks& hooks = {});

// The worker as a modal long job of the "Processing!" window (the main frame's start message
// hands it to CJobWorker): each added file steps the window's bar with its path.
class CProgressReporter;
// `result`, when given, receives how the run ended.
std::function<void(const CProgressReporter&)> AlbumPackageBuildWork(const zel::OutputJob& job, CSkinArchive& skin,
                                                                    IMessageSink& warnings,
                                                                    PackageBuildResult* result = nullptr,
                                                                    std::function<void(const std::string&)> log = {});
