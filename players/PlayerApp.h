#pragma once
// The start of ZELCab and Pocketreel: the player's frame unpacks the album appended to the
// program; with an album it shows the book and runs until the window closes, without one it
// ends at once, and with one that did not arrive whole it says so and ends with a failure. A
// player never opens the suite's registry store and writes no settings.

#include "core/formats/PlayerSettingsFile.h"
#include "players/PlayerFrame.h"

namespace player {

// A player runs on a receiver's machine and leaves nothing there: while this lives it may make
// the suite's temp folder, and at its end the folder goes again when this run made it and no
// other program of the suite uses it (a ZELapp beside it on a maker's machine).
class CTempFolderLeave {
public:
    CTempFolderLeave() = default;
    ~CTempFolderLeave();
    CTempFolderLeave(const CTempFolderLeave&) = delete;
    CTempFolderLeave& operator=(const CTempFolderLeave&) = delete;
};

// Runs the player inside an existing QApplication on its own album (tests name another package);
// answers the exit code: not 0 after a failure the user was told of.
int RunPlayer(PlayerKind kind, PlayerPackage package = {});

}  // namespace player
