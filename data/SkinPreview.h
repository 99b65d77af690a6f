#pragma once
// The main window's skin composed from the body and header pictures the way the main frame
// composes it, and the window shape its red key cuts: for the contact sheet and the tests,
// which check the skin before any window uses it.

#include <QImage>
#include <QRegion>

namespace datagen {

// The composed skin of a window `width` pixels wide (height follows the width).
QImage ComposeMainSkin(const QImage& body, const QImage& header, int width);
// Pixels that are not pure red: the window's shape.
QRegion ShapeFromKey(const QImage& skin, QRgb key);

}  // namespace datagen
