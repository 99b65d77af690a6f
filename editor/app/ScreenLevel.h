#pragma once
// One level of a layer's screen copy made straight from the layer's rows: level 0 is the
// picture in the colours the screen takes, level k the mean of each 2^k x 2^k block of it. A
// fitted view of a large photo needs only a small level, so the first paint reads the rows once
// and writes a sixteenth of the bytes a full-size copy would take.

#include <QImage>

class CRaster;

// The picture in the colours the screen takes; a transparent colour becomes see-through.
QImage ScreenPixels(const CRaster& layer);

// The level `level` of the screen copy of `layer` (0: ScreenPixels); each pixel the rounded
// mean of its block, a see-through pixel counting as nothing.
QImage ScreenLevel(const CRaster& layer, int level);
