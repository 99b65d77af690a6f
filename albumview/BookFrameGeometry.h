#pragma once
// The main window's size rule: the skin keeps the album's proportions, so the height always
// follows the width, and a drag that is mostly vertical resizes through the width.

#include "platform/wintypes.h"

constexpr int kFrameMinWidth = 600;
constexpr int kFrameMaxWidth = 1008;
constexpr int kFrameMinHeight = 450;
constexpr int kFrameDefaultWidth = 800;
constexpr int kFrameDefaultHeight = 572;
constexpr int kSkinHeaderHeight = 64;  // the header band above the body
constexpr int kSkinEdgeBand = 14;      // white bands at the right and the bottom

// Height of the composed skin for a window `width` wide: the 994 x 624 body scaled to the width
// less the right band, made even, plus the header and the bottom band.
int SkinHeightForWidth(int width);

// Applies the size rule to a requested window rectangle, given the previous one. Left and top
// stay; the right and bottom edges move.
RECT ApplyFrameSizeRule(const RECT& requested, const RECT& previous);
