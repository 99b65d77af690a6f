#pragma once
// Where the parts of an album page lie in the album view's client area. A page is designed 994
// pixels wide; every measure scales with the client width less the 14-pixel frame edge. The
// album view, its page turn and the page-preview panel all take their rectangles from here.

#include "albumview/PageLayout.h"
#include "core/ui/QtRect.h"
#include "platform/wintypes.h"

struct PageGeometry {
    RECT page;         // the page itself, below the header
    RECT photo;        // where a photo page's photo is fitted
    RECT insideStrip;  // the inside-page theme strip at the page's left edge
    RECT header;       // the header band across the top
};

// Round half up, then cut toward zero, as the page measures are defined.
int RoundPageMeasure(double value);

PageGeometry ComputePageGeometry(int clientWidth, int clientHeight, PageLayout layout = PageLayout::Book);

