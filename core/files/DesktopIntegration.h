#pragma once
// How an installed Mnemora joins the user's desktop: launchers on the desktop and in the
// applications menu, the two file types (a shared-mime-info package with their magic), hidden
// opener entries that "Open With" and xdg-open use for them, and the icons in the hicolor
// theme. Everything lives in the user's own data folders, so no root is needed, and everything
// names the program folder, so the uninstaller can find exactly what belongs to it.

#include <string>
#include <vector>

#include "core/files/SuiteMimeTypes.h"

// The names launchers show; callers take them from their string table.
struct LauncherNames {
    std::string desktop = "Mnemora";
    std::string start = "Mnemora";
    std::string uninstall = "Uninstall Mnemora";
    std::string imageEditor = "Mnemora Image Editor";  // the name "Open With" shows for .x9k
};

// The menu's launcher file names; the desktop's is "<names.desktop>.desktop".
constexpr const char* kStartLauncherFile = "mnemora.desktop";
constexpr const char* kUninstallLauncherFile = "mnemora-uninstall.desktop";
constexpr const char* kEjpOpenerFile = "mnemora-ejp-opener.desktop";
constexpr const char* kX9kOpenerFile = "mnemora-x9k-opener.desktop";

// The entry a program's windows belong to: a dock shows them as that entry (the Wayland app id is
// the entry's name, X11 matches the entry's StartupWMClass, the program's file name).
struct ProgramEntry {
    const char* program;       // the program's file name, the class of its windows
    const char* launcherFile;  // in the applications menu
    const char* icon;          // the icon the entry and the windows show
};

// Nothing for a program without an entry (the players go to machines the suite is not on).
const ProgramEntry* EntryOfProgram(const std::string& program);

// Writes (or rewrites, after a move of the program folder) everything above for the programs
// of `programFolder`, and sees that the desktop knows the file types (SuiteMimeTypes). Answers
// what the user is told of what failed, a sentence each; a failure does not stop the rest.
std::vector<std::string> WriteDesktopIntegration(const std::string& programFolder, const LauncherNames& names);

// The same but the file types, which a start sees to on a worker (KeepSuiteMimeTypes).
std::vector<std::string> WriteDesktopEntries(const std::string& programFolder, const LauncherNames& names);

// Removes what WriteDesktopIntegration wrote: every launcher on the desktop and in the menu
// whose command is a program of `programFolder` (the openers among them), the MIME package and
// the database it made, the defaults for both types and the icons. Answers what could not be
// removed.
std::vector<std::string> RemoveDesktopIntegration(const std::string& programFolder);

// The program an application entry's Exec line starts, by the desktop-entry rules; empty for a
// file that is no application entry.
std::string LauncherProgram(const std::string& desktopFile);

// Removes `base/relative` and then each folder above it up to `base` (not `base` itself), as
// long as they are empty: folders our files needed go with them, anything of the user's stays.
void RemoveEmptyFolderChain(const std::string& base, const std::string& relative);

// True when `path` lies inside `folder` (a path below it, not the folder itself).
bool PathIsInside(const std::string& path, const std::string& folder);
