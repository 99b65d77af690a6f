#pragma once
// The suite's private temp folder goes with the installation: logs, and whatever runs that were
// cut short left there.

#include <string>
#include <vector>

namespace uninst {

// Removes from the suite's temp folder what the suite made there: the folders of runs (known by
// their mark) but those a running program still holds (they go when it ends), and the logs
// (known by their bytes); then the folder itself when nothing else is left in it. What a user
// keeps there stays. This is done in every place the temp folder may have been
// (platform::TempFolderPlaces) that is a real folder of this user's: a link, or another user's
// folder under one of those names, is left alone. The journals of runs that are over go too, with
// the marked files they still name. Answers what could not be removed.
std::vector<std::string> RemoveSuiteTempFolder();

}  // namespace uninst
