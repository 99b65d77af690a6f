#pragma once
// The start of ZELCab and Pocketreel: the player's frame unpacks the album appended to the
// program; with an album it shows the book and runs until the window closes, without one it
// ends at once. A player never opens the suite's registry store and writes no settings.

#include "core/formats/PlayerSettingsFile.h"

namespace player {

// Runs the player inside an existing QApplication; answers the exit code.
int RunPlayer(PlayerKind kind);

}  // namespace player
