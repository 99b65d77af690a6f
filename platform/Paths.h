#pragma once
// Where the suite keeps its files: the program folder (the running executable's folder, which
// holds the shipped data), a private per-user temp folder, and the desktop and applications-menu
// folders of the freedesktop layout. Folders that the suite joins names onto directly
// ("%szl_para.ini") end with a separator.

#include <optional>
#include <string>
#include <vector>

namespace platform {

// The folder path with a '/' added at its end when missing (an empty text stays empty).
std::string WithTrailingSeparator(std::string folder);

// Full path of the running executable; empty when the system cannot tell it.
std::string ProgramPath();

// The running executable's folder with its trailing '/'; empty when the system cannot tell it.
std::string ProgramFolder();

// Makes ProgramFolder() answer `folder` (a trailing '/' is added when missing). Tests use it to
// give a program a folder of shipped files; an empty text restores the executable's folder.
void OverrideProgramFolder(const std::string& folder);

// The private temp folder "$TMPDIR/mnemora-<uid>/" (TMPDIR defaults to /tmp), created with mode
// 0700 when missing, with its trailing '/'; files placed there must not be open to others. When
// that name is taken by a link, by something that is not a folder or by another user's folder
// (another user of a shared /tmp came first), a private folder elsewhere: "mnemora" in the
// session's $XDG_RUNTIME_DIR, else "$TMPDIR/mnemora-<uid>-XXXXXX", found again by later calls.
// The process holds the folder it answers as in use (LeaveTempFolders). Nothing when no private
// folder can be had.
std::optional<std::string> TempFolder();

// The process is done with its temp folders: each one it made goes when it is empty and no other
// program of the suite uses it (each holds the folders TempFolder() answered it while it lives).
// A program that runs where nothing of the suite may stay (a player on a receiver's machine)
// leaves them last. A later TempFolder() makes and holds a folder again.
void LeaveTempFolders();

// Removes the temp folder `folder` (one of TempFolderPlaces()) when it is empty and no other
// program of the suite uses it; this process's own use of it ends first. True when it went.
bool RemoveTempFolderNobodyUses(const std::string& folder);

// The usual place of TempFolder(), with its trailing '/', whether it is there or not; nothing is
// made.
std::string TempFolderPath();

// Every place TempFolder() may have answered, with trailing '/', whether it is there or not and
// whoever made it (the caller checks each): the usual place, the runtime folder's, and those of
// a fresh name. Nothing is made.
std::vector<std::string> TempFolderPlaces();

// The folder for lock files and other per-session files: $XDG_RUNTIME_DIR when it is a private
// folder of this user, else TempFolder(). Trailing '/' included.
std::optional<std::string> RuntimeFolder();

// The user's desktop folder (XDG user dirs, "$HOME/Desktop" by default), without a trailing '/'.
std::string DesktopFolder();

// The folder of the user's applications-menu entries ("$XDG_DATA_HOME/applications"), without a
// trailing '/'.
std::string ApplicationsMenuFolder();

// Creates a new empty file "<folder>/<prefix>XXXXXX<suffix>" with a unique name, mode 0600, and
// answers its path. The file exists when the call returns, so no other caller gets the same name.
std::optional<std::string> MakeUniqueTempFile(const std::string& folder, const std::string& prefix,
                                              const std::string& suffix = "");

// Creates a new empty folder "<folder>/<prefix>XXXXXX", mode 0700, and answers its path (no
// trailing '/').
std::optional<std::string> MakeUniqueTempFolder(const std::string& folder,
                                                const std::string& prefix);

}  // namespace platform
