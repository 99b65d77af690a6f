#pragma once
// The suite's private per-user temp folder and the runs' own folders in it.

#include <optional>
#include <string>

namespace platform {
class FolderHold;
}

// Sets `folder` to the temp folder with its trailing '/'; answers false (and leaves `folder`
// empty) when the folder neither exists nor can be created safely.
bool GetTempFolder(std::string& folder);

// The names the runs' own folders in the temp folder begin with: an output's, the album
// program's build, a player's unpacked album, a program's journal of the marked files it names
// beside the user's (MarkedFileJournal.h). Each run holds its folder while it lives
// (platform/FolderHold); a player also keeps the mark below locked inside its folder.
constexpr char kOutputRunPrefix[] = "zelrun";
constexpr char kAlbumBuildRunPrefix[] = "qivbuild";
constexpr char kPlayerRunPrefix[] = "zeltmp0";
constexpr char kJournalRunPrefix[] = "zeljournal";

// A folder is a run's only by the mark the run writes into it before anything else: this file,
// holding kRunFolderMarkBytes. A user's folder of a like name (a "zeltmp0-keep") has none.
constexpr char kRunFolderMark[] = ".zelrun";
constexpr char kPlayerLiveMarker[] = ".zelrun";
constexpr char kRunFolderMarkBytes[] = "Mnemora run folder\n";

// Whether `name` begins as a run folder's name does; only the mark makes it one.
bool HasRunFolderPrefix(const std::string& name);

// Writes the mark into `folder`, which the caller just made, and puts the mark, its name and the
// folder's name on the disk (core/files/RunFolderDisk.h); answers the open mark (a player keeps
// it locked while it runs), or -1 with errno when that failed (the folder is then no run's).
int WriteRunFolderMark(const std::string& folder);

// Whether `folder` is a real folder holding a run's mark.
bool HasRunFolderMark(const std::string& folder);

// A new held, marked run folder "<temp folder>/<prefix>XXXXXX" (no trailing '/'); nothing when
// it cannot be made.
std::optional<std::string> MakeRunFolder(const char* prefix, platform::FolderHold& hold);

// The same in the private folder `place` (trailing '/' or not); errno says why when nothing is made.
std::optional<std::string> MakeRunFolderIn(const std::string& place, const char* prefix,
                                           platform::FolderHold& hold);
