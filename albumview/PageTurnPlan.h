#pragma once
// The decisions of one animated page turn, kept apart from drawing and timing so they can be
// checked on their own: where the turn draws, which columns each frame shows, when the sound
// starts, how long to wait after a frame and what is repainted at the end.

#include "albumview/FlipParameters.h"
#include "platform/wintypes.h"

// The page rectangle grown by a pixel at the top and bottom (the turning page), and that
// rectangle grown by the swing above and below (everything a frame covers).
struct TurnAreas {
    RECT animated{};
    RECT captured{};
};
TurnAreas MakeTurnAreas(const RECT& pageRect, int swing);

// The page rectangle grown by one pixel at the top and bottom: the part captured as the page
// that turns.
RECT GrownPageRect(const RECT& pageRect);

// The turning page of frame `fold`: from the spine to fold pixels left of the page's right edge.
RECT TurningPageRect(const RECT& animated, int fold);

// How many columns of a frame (counted from the captured area's left edge) reach the screen:
// forward the whole area; backward the unfolded part and its shadow, since the rest still
// shows the old page.
int VisibleFrameWidth(TurnDirection direction, const TurnAreas& areas, int fold, int shadowWidth);

// The sound starts before frame `sound` when the turn reaches that frame and the file exists.
bool SoundStartsBefore(int frame, const FlipParameters& p, bool soundFileExists);

// Milliseconds to wait after a frame that took `elapsedNs` nanoseconds: the rest of the shortest
// frame period, rounded to the nearest millisecond, so a turn lasts its frames times the period
// however fast the frames are; nothing for a frame that took the period or longer.
int FrameWait(long long elapsedNs, int sleepMs);

// A light band is drawn only on a photo page: forward the page turning away is the one shown
// before the turn, backward the one turning in is the new page. Covers have negative indexes.
bool TurningPageIsPhoto(TurnDirection direction, int indexBeforeTurn, int newIndex);

// The area drawn once more when the turn ends: the last frame's turning page.
RECT FinalRepaintRect(TurnDirection direction, const TurnAreas& areas, const FlipParameters& p);
