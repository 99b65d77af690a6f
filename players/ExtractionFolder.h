#pragma once
// The folder a player unpacks its album into: "zeltmp0<i>" in the suite's private temp folder,
// made for this run only (mode 0700: the album may be a protected one) and deleted at the end.
// While the player runs it holds the folder and a lock on a marker file inside, so another player
// (or a start of ZELapp) never takes a live folder, and the folder of a player that was killed
// is recognised and removed later.

#include <string>

#include "core/files/TempFolder.h"

namespace player {

constexpr int kExtractionFolderTries = 10000;
constexpr const char* kLiveFolderMarker = kPlayerLiveMarker;

enum class FolderState {
    Missing,   // nothing of that name (an empty unmarked leftover is removed on the way)
    Leftover,  // a player's folder whose player is gone
    Live,      // a running player's, or something that is not ours
};
FolderState ProbeExtractionFolder(const std::string& folder);

// Takes the first free "zeltmp0<i>", i = 0 .. 9999, creates it and locks its marker; an empty
// leftover or one of a player that is gone is removed and reused. Answers the folder with its
// trailing '/', or false when there is no temp folder or every name is taken.
bool FindFreeTempFolder(std::string& out);

// Removes the folders of players that are gone (crashed or killed ones).
void RemoveLeftoverExtractionFolders();

// Deletes folder with everything in it, but only a folder of ours ("zeltmp0" in its name), and
// releases its lock.
void RemoveExtractionFolder(const std::string& folder);

}  // namespace player
