#pragma once
// The window skin: the book body under the page and the header bands above it.

#include <QImage>

namespace datagen {

inline constexpr int kBodyWidth = 994;
inline constexpr int kBodyHeight = 624;
inline constexpr int kHeaderWidth = 1008;
inline constexpr int kHeaderHeight = 64;
inline constexpr int kPocketHeaderWidth = 1018;
inline constexpr int kPocketHeaderHeight = 36;
// Pure-red columns at the left of the body: the window's left edge lies this far in.
inline constexpr int kSkinLeft = 8;
// Dark columns of the cover edge in the body's last row (the frame continues them downwards).
inline constexpr int kCornerStrip = 3;
// Header column that lands on the window's left edge.
inline constexpr int kHeaderLeftColumn = 10;

QImage BodyPicture();
// variant 1: organizer and players; variant 2: album view. Both share one outline.
QImage HeaderPicture(int variant);
QImage PocketHeaderPicture();

}  // namespace datagen
