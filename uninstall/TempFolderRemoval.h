#pragma once
// The suite's private temp folder goes with the installation: logs, and whatever runs that were
// cut short left there.

#include <string>
#include <vector>

namespace uninst {

// Removes the suite's temp folder with everything in it, but the folders a running program of
// the suite still holds (they go when it ends). Nothing is followed: the folder's name taken by
// a link, or by something not this user's, is left alone, and so is every link's target.
// Answers what could not be removed.
std::vector<std::string> RemoveSuiteTempFolder();

}  // namespace uninst
