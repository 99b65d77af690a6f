#pragma once
// The flip parameter file of a page turn ("flip\qiv<effect><speed><direction>.ini" of the skin
// archive): the turn's frame count, fold positions, swing, pacing and shading. Lengths in the
// file are pixels at the 994-pixel design width of a page and come back scaled to the view.

#include "albumview/PageTurnRenderer.h"

#include <array>
#include <string>

// The table of fold positions holds this many frames; a file asking for more gets this many.
constexpr int kMaxFlipFrames = 20;

struct FlipParameters {
    int swing = 60;  // how far the free edge rises above and sinks below the page
    int sleep = 80;  // shortest frame period, milliseconds
    int step = 25;   // read, without effect
    int light = 1;   // non-zero: light band on a turning photo page
    int shadow = 1;  // non-zero: shadow beside the turning page's edge
    int shadowWidth = 6;
    int shadowPower = 6;   // a shadow column n columns from its outer end loses power × n / 10
    int shadowTop = 0;     // first row mirrored into the upper shadow half
    int shadowBottom = 6;  // first shadowed row above the animated area's bottom
    int lightArc = 0;      // slant of the light band: percent of a column per row
    int lightLeft = 100;   // columns of the light band on the turning page
    int lightRight = 200;
    int lightPower = 30;  // largest brightening of the light band
    int total = 1;        // number of frames, 0 to kMaxFlipFrames
    int sound = 4;        // the frame before which the page-turn sound starts
    // How far the turning page's right edge lies left of the page's right edge, per frame.
    std::array<int, kMaxFlipFrames> folds{};
};

// Design pixels scaled to a view `clientWidth` wide: the page is clientWidth - viewFrame wide
// there (14 in the book, 10 in the compact book), 994 by design (so a 1008-wide book uses the
// values unchanged). The answer is kept within plus or minus kMaxScaledPixels, whatever the
// value.
constexpr int kMaxScaledPixels = 1 << 24;
constexpr int kBookViewFrame = 14, kCompactViewFrame = 10;
int ScaleDesignPixels(int value, int clientWidth, int viewFrame = kBookViewFrame);

// Reads the file once; a missing file or key takes its default (one frame at fold 75).
// Swing, the shadow's width and rows and the folds are scaled to `clientWidth`. Frames 14 and
// above have no default: a missing one keeps the fold of the frame before it.
// Every number is brought into its range before use, so that no value of a file can overflow
// the turn's arithmetic or make a frame's work exceed the page's pixels:
//   SWING 0..994 and SHADOWWIDTH 0..994 design pixels (a page's width), SHADOWTOP and
//   SHADOWBOTTOM -2000..2000 design pixels, folds 0..1988 design pixels (twice a page's width);
//   SLEEP and STEP 0..10000, LIGHT and SHADOW 0 or 1 (any non-zero value is 1), SHADOWPOWER
//   0..2550 (full darkness one column in), LIGHTARC -10000..10000, LEFT and RIGHT
//   -100000..100000, POWER -255..255, TOTAL 0..kMaxFlipFrames, SOUND -1..kMaxFlipFrames.
// A file without a frame count gives `defaultTotal` frames (the page-preview panel's turn and the
// compact book's have 14).
FlipParameters ReadFlipParameters(const std::string& file, int clientWidth, int defaultTotal = 1,
                                  int viewFrame = kBookViewFrame);

// Hands the file's shading to a renderer after Begin, and its light band when the turning page
// is a photo page (covers turn without one).
void ApplyFlipParameters(CPageTurnRenderer& renderer, const FlipParameters& p, bool photoPage);
