#pragma once
// What the view shows of an effect dialog that is open: the effect's result computed on a small
// copy of the layer it changes, drawn in that layer's place. The layer itself stays as it was
// until the effect is kept, so the window never paints pixels that a worker is writing.

#include <QImage>
#include <QRectF>

class CRaster;

struct EffectPreview {
    const CRaster* layer = nullptr;  // the layer the preview stands for
    QImage pixels;                   // the result in screen pixels, see-through where it shows none
    // False: the result keeps the layer's shape and place and is drawn where the layer is drawn.
    // True: the result changed size; the layer is hidden and the result drawn at `place`.
    bool moved = false;
    QRectF place;  // image coordinates
};
