#pragma once
// The start of ZELCab and Pocketreel: the player's frame unpacks the album appended to the
// program; with an album it shows the book and runs until the window closes, without one it
// ends at once, and with one that did not arrive whole it says so and ends with a failure. A
// player never opens the suite's registry store and writes no settings.

#include "core/formats/PlayerSettingsFile.h"
#include "players/PlayerFrame.h"

namespace player {

// Runs the player inside an existing QApplication on its own album (tests name another package);
// answers the exit code: not 0 after a failure the user was told of.
int RunPlayer(PlayerKind kind, PlayerPackage package = {});

}  // namespace player
