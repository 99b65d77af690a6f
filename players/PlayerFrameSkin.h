#pragma once
// The players' window: a borderless book cut from its skin. ZELCab's book is ZELapp's; Pocketreel
// draws a compact one (narrower edges, a lower header) and grows only as far as its e-mail-sized
// photos allow. The size rules keep the book's 4:3 feel and let the height follow the width.

#include <QRegion>

#include "albumview/BookFrameSkin.h"
#include "core/formats/PlayerSettingsFile.h"
#include "platform/wintypes.h"

namespace player {

// Window-size limits of one player.
struct PlayerSizeLimits {
    int minWidth, minHeight;
    int maxWidth;   // already the smallest of the player's limits
    int maxHeight;  // 0: none
};
PlayerSizeLimits SizeLimitsFor(PlayerKind kind, int photoWidth, int screenWidth);

// Height of the skin for a window `width` wide.
int PlayerSkinHeight(PlayerKind kind, int width);

// The rectangle a resize asks for, made to follow the rules. `atLimit` tells Pocketreel's size
// button that the window stands at a maximum.
RECT ApplyPlayerSizeRule(PlayerKind kind, const RECT& requested, const RECT& previous,
                         int photoWidth, int screenWidth, bool& atLimit);

// Pocketreel's first window: sized from the album's photo width.
RECT PocketreelStartRect(int photoWidth);

// Composes the skin for a window `width` wide from the album's body and header bitmaps.
zel::FrameSkin RenderPlayerFrameSkin(PlayerKind kind, int width, const PackedDib& body,
                                     const PackedDib& header);

// Form 1 the whole window, form 0 without the header strip.
QRegion PlayerFrameRegion(PlayerKind kind, const PackedDib& skin, int form);

// The header height and the band at the top of the view that shows the header.
int HeaderHeight(PlayerKind kind);
int HoverBand(PlayerKind kind);

// The photo width an album may ask Pocketreel for: the window's size sums stay small.
int ClampPhotoWidth(int photoWidth);

}  // namespace player
