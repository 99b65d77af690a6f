#pragma once
// What the view shows of an effect dialog that is open: the effect's result computed on a small
// copy of the layer it changes, drawn in that layer's place. The layer itself stays as it was
// until the effect is kept, so the window never paints pixels that a worker is writing.

#include <QImage>
#include <QRectF>
#include <vector>

class CRaster;

// What lifting a selection leaves in the picture.
constexpr QRgb kLiftedPlaceRgb = 0xffffffff;

struct EffectPreview {
    const CRaster* layer = nullptr;  // the layer the preview stands for
    QImage pixels;                   // the result in screen pixels, see-through where it shows none
    // False: the result keeps the layer's shape and place and is drawn where the layer is drawn.
    // True: the result changed size; the layer is hidden and the result drawn at `place`.
    bool moved = false;
    QRectF place;  // image coordinates
    // True: the selection is still being lifted out of the picture (`layer` is null). The
    // result is drawn at `place`; the selection's own place shows as lifting leaves it (white)
    // where a moved result uncovers it, and an unmoved one shows only inside the selection.
    bool lifting = false;
};

// Screen pixels made off the window's thread for a layer (the levels CDisplayCopy keeps).
struct ScreenCopy {
    const CRaster* layer = nullptr;
    std::vector<QImage> levels;
};

// How an open effect dialog changed the document's layers, for the view that shows them: it
// takes the screen copies made for it instead of converting whole layers on its own thread.
struct LayerChange {
    // `now` took the place of `was` and looks the same on the screen (a lifted selection
    // leaves white only where the floating selection covers it).
    const CRaster* was = nullptr;
    const CRaster* now = nullptr;
    std::vector<ScreenCopy> ready;
    bool placed = false;  // the layers moved or changed size: lay the view out again
};
