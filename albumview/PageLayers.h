#pragma once
// The layers under an album page's objects: the frame's skin, the page colour, the header band
// and, on photo pages, the inside-page theme strip. Each picture may be missing (a skin without
// the entry); that layer is then left out and the rest still drawn.

#include "albumview/PageLayout.h"
#include "core/image/PackedDib.h"
#include "platform/wintypes.h"

class QPainter;

struct PageLayerPictures {
    const PackedDib* frameSkin = nullptr;  // the main frame's rendered skin, drawn 1:1
    int skinLeft = 0;                      // the frame skin's left key columns
    COLORREF pageColor = 0;                // the inside-page theme's page colour
    const PackedDib* header = nullptr;     // the album view's header band, 1008 x 64
    bool headerCaption = false;            // the caption under the name, drawn over the band
    const PackedDib* insideStrip = nullptr;  // the inside-page theme strip, 90 x 622
    PageLayout layout = PageLayout::Book;
};

// Draws the layers for a client area of the given size; `photoPage` adds the inside strip.
void DrawPageLayers(QPainter& painter, int clientWidth, int clientHeight,
                    const PageLayerPictures& pictures, bool photoPage);
