#pragma once
// One step of the editor's undo stack. It does not describe an operation: it holds the layers
// it covers as they were, and undo and redo swap them with the live ones, so the entry always
// holds the other state of those layers.

#include <cstdint>
#include <memory>

#include "editor/image/Raster.h"

struct UndoEntry {
    // UNDO_WORKING_IMAGE and UNDO_FLOATING together or alone, or one of UNDO_PAGE_PHOTO and
    // UNDO_INNER_IMAGE alone.
    int32_t kinds = 0;
    // With UNDO_WORKING_IMAGE; never null in a stored entry with that kind.
    std::unique_ptr<CRaster> savedWorkingImage;
    // The floating selection, the page photo or the working image's inner image, by kind; null
    // means there was no such layer.
    std::unique_ptr<CRaster> savedLayer;
    // With UNDO_FLOATING: top-left of the working image's selection box where the floating
    // selection lay.
    int32_t x = 0;
    int32_t y = 0;
};
