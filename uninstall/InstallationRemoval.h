#pragma once
// Removing an installation: only what belongs to it. The program folder must hold the install
// manifest, or nothing at all is deleted; inside it only the manifest's files, the working
// files the programs make there and their scratch folders go, each by plain unlink (a link is
// removed, never followed, and no other name of a file is touched). Outside it, only what the
// desktop integration wrote for this folder goes. The Folder-Album is never touched.

#include <string>
#include <vector>

namespace uninst {

// Files the programs write into the program folder while they run.
const std::vector<std::string>& WorkingFileNames();
// Scratch and unpacked folders the programs make inside the program folder.
const std::vector<std::string>& WorkingFolderNames();

struct RemovalReport {
    bool installation = false;          // false: no manifest, nothing was deleted
    std::vector<std::string> failures;  // what could not be removed
};

// Removes the installation in `programFolder`: the shared registry key, the launchers, file
// types, icons and file-manager actions, then the files. Failures are logged to `log` and
// listed in the report; they never stop the rest.
RemovalReport RemoveInstallation(const std::string& programFolder,
                                 void (*log)(const std::string& line));

// Unlinks `relative` (a path with '/' parts) inside the folder open as `folderFd` without
// following any link on the way; a missing entry is no failure. Answers false on failure.
bool UnlinkInside(int folderFd, const std::string& relative);

}  // namespace uninst
