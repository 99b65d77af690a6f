#pragma once
// The folder a player unpacks its album into: "zeltmp0<i>" in the suite's private temp folder,
// made for this run only (mode 0700: the album may be a protected one) and deleted at the end.

#include <string>

namespace player {

constexpr int kExtractionFolderTries = 10000;

// Takes the first free "zeltmp0<i>", i = 0 .. 9999, and creates it; an empty leftover of an
// earlier run is removed and reused. Answers the folder with its trailing '/', or false when
// there is no temp folder or every name is taken.
bool FindFreeTempFolder(std::string& out);

// Deletes folder with everything in it, but only a folder of ours ("zeltmp0" in its name).
void RemoveExtractionFolder(const std::string& folder);

}  // namespace player
