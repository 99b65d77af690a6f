#pragma once
// The lossless turns and flips of a JPEG, done on its coefficient blocks: a block moves to its
// place in the turned picture, its coefficients are transposed with it, and those of odd
// frequency change sign along a mirrored axis. Nothing is decoded, so nothing is lost.
//
// Where a side is not a whole number of the picture's coding units (iMCUs), the part unit at
// the right or bottom cannot be mirrored into place: its blocks are transposed but keep their
// side, as jpegtran without -trim leaves them (a thin strip of a few pixels at that edge).

#include <cstddef>
#include <cstdio>

#include <jpeglib.h>

struct BlockTurn {
    bool transpose = false;  // rows become columns (a turn of a quarter, or a transposition)
    bool mirrorX = false;    // then mirrored left to right
    bool mirrorY = false;    // then mirrored top to bottom
};

// A clockwise turn by 90, 180 or 270 degrees; any other angle moves nothing.
BlockTurn TurnByAngle(int angle);
// The turn that stands a picture of this EXIF orientation (1-8) upright; none for others.
BlockTurn UprightTurnFor(int orientation);
// `first`, then `second`, as one.
BlockTurn TurnThen(const BlockTurn& first, const BlockTurn& second);

// Fills the blocks of one component of the turned picture, `width` x `height` blocks, from the
// source component's blocks. `mirrorWidth` and `mirrorHeight` are the blocks of that component
// which whole coding units of the turned picture cover: a mirror moves only those.
void TurnComponentBlocks(const BlockTurn& turn, JBLOCKARRAY source, JBLOCKARRAY target, JDIMENSION width,
                         JDIMENSION height, JDIMENSION mirrorWidth, JDIMENSION mirrorHeight);
