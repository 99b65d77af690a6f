#pragma once
// The folders an install that was cut short left beside the program folder: the new
// installation it began and the previous one it had set aside (the program folder being whole,
// that switch was made). Each is install.sh's own by the mark it wrote into it first, and goes
// only while no running install holds that mark.

#include <string>
#include <vector>

namespace uninst {

// Removes them beside `programFolder`; answers what could not be removed.
std::vector<std::string> RemoveInstallLeftovers(const std::string& programFolder);

}  // namespace uninst
