#pragma once
// What an install that was cut short left: beside the program folder, the new installation it
// began and the previous one it had set aside (the program folder being whole, that switch was
// made); inside it, the marks of a switch about to be made or just made; in the temp folder, the
// folder it stripped the programs into. Each is install.sh's own by its mark, and goes only while
// no running install holds the mark.

#include <string>
#include <vector>

namespace uninst {

// Removes them beside `programFolder`, and the scratch folders of installs that were killed from
// the temp folder; answers what could not be removed.
std::vector<std::string> RemoveInstallLeftovers(const std::string& programFolder);

// Removes the marks an install cut short just before or after its switch left inside the
// program folder (open as `folderFd`), which would keep the folder from going; nothing while an
// install runs.
void RemoveLeftInstallMarks(int folderFd, const std::string& programFolder);

}  // namespace uninst
